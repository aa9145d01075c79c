#pragma once
// The game's log: plain lines, no levels, no format beyond the line itself.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// Writes one line to the log (standard error unless a sink is installed). Never throws.
void logLine(std::string_view line);

// A sink receives every line; tests and the app install one to capture the log.
using LogSink = std::function<void(std::string_view)>;
// Replaces the sink; an empty sink restores the default (standard error).
void setLogSink(LogSink sink);

// Keeps the lines this thread writes while it lives, for another thread to write later (a worker
// doing ahead of time what the main thread would have done, whose lines belong where it would
// have written them).
class ThreadLogCapture {
  public:
    explicit ThreadLogCapture(std::vector<std::string>& lines);
    ~ThreadLogCapture();
    ThreadLogCapture(const ThreadLogCapture&) = delete;
    ThreadLogCapture& operator=(const ThreadLogCapture&) = delete;

  private:
    std::vector<std::string>* previous_;
};

// Captures every line written while it lives, and restores the previous sink afterwards.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

} // namespace rr
