/*
 * Sends each log line to the first place that takes it: the calling thread's kept lines, then the
 * process-wide sink, then stderr. Both capture classes install themselves when built and put back
 * what they replaced when destroyed, so nested captures must end in the reverse order of their
 * creation.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace rr {
namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
thread_local std::vector<std::string>* tKept = nullptr;
} // namespace

void logLine(std::string_view line) {
    if (tKept) {
        tKept->emplace_back(line);
        return;
    }
    if (auto& s = sink()) {
        s(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void setLogSink(LogSink s) {
    sink() = std::move(s);
}

ThreadLogCapture::ThreadLogCapture(std::vector<std::string>& lines) : previous_(tKept) {
    tKept = &lines;
}

ThreadLogCapture::~ThreadLogCapture() {
    tKept = previous_;
}

LogCapture::LogCapture() : previous_(sink()) {
    sink() = [this](std::string_view l) { lines_.emplace_back(l); };
}

LogCapture::~LogCapture() {
    sink() = std::move(previous_);
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace rr
