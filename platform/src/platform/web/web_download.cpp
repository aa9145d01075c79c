// Downloads in a browser: the Download contract of download.h over the browser's own transport
// (emscripten_fetch), in place of download.cpp and its libcurl in the web build. The same limits
// hold where the browser lets them: only addresses webAddressProblem() accepts, the size cap (the
// announced size is refused at once, what arrives is counted), the total timeout. The browser
// follows redirects itself and keeps them to http and https; no page can count or check each one,
// nor time the connection alone, so the total timeout covers the connection too. As on the desktop,
// what a handle reports changes only in deliverDownloads(), once a frame.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/web_address.h"
#include "platform/net/download.h"
#include "platform/net/image_decode.h"

namespace rr {

struct Download::Job {
    std::string address;
    bool isImage = false;
    DownloadLimits limits;
    emscripten_fetch_t* fetch = nullptr; // while it runs

    struct State {
        bool done = false;
        bool cutShort = false;
        float progress = 0;
        std::string error;
        std::string text;
        DecodedImage image;
    };
    State shown;  // what the handle reports
    State posted; // what arrived since the last delivery
    bool arrived = false;
    std::string body; // an image's bytes, decoded at delivery
};

namespace {

// Downloads running or arrived and not delivered yet; a handle that goes leaves the first at once.
std::vector<std::shared_ptr<Download::Job>>& jobs() {
    static std::vector<std::shared_ptr<Download::Job>> all;
    return all;
}

std::string seconds(long ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

std::string bytes(size_t n) {
    return n % 1024 == 0 ? std::to_string(n / 1024) + " KiB" : std::to_string(n) + " bytes";
}

Download::Job* jobOf(emscripten_fetch_t* f) {
    return static_cast<Download::Job*>(f->userData);
}

void finish(Download::Job& job, Download::Job::State state) {
    state.done = true;
    job.posted = std::move(state);
    job.arrived = true;
    if (job.fetch) emscripten_fetch_close(job.fetch);
    job.fetch = nullptr;
}

void fail(Download::Job& job, std::string why, bool cutShort = false) {
    Download::Job::State s;
    s.error = std::move(why);
    s.cutShort = cutShort;
    s.progress = job.posted.progress;
    finish(job, std::move(s));
}

void onSuccess(emscripten_fetch_t* f) {
    Download::Job& job = *jobOf(f);
    if (f->status < 200 || f->status >= 300)
        return fail(job, "the server answered " + std::to_string(f->status));
    if (f->numBytes > static_cast<uint64_t>(job.limits.maxBytes))
        return fail(job, "larger than " + bytes(job.limits.maxBytes));
    Download::Job::State s;
    std::string data(f->data, static_cast<size_t>(f->numBytes));
    if (job.isImage)
        job.body = std::move(data); // decoded when delivered
    else
        s.text = std::move(data);
    s.progress = 1;
    finish(job, std::move(s));
}

void onError(emscripten_fetch_t* f) {
    Download::Job& job = *jobOf(f);
    if (f->status >= 300) return fail(job, "the server answered " + std::to_string(f->status));
    // The browser tells a timeout by its readyState: the answer had begun (3) or not.
    const bool begun = f->readyState >= 3 && f->dataOffset + f->numBytes > 0;
    if (std::strstr(f->statusText, "Timeout") || std::strstr(f->statusText, "timeout"))
        return fail(job, "timed out after " + seconds(job.limits.totalTimeoutMs), begun);
    fail(job,
         begun ? "the connection dropped"
               : "no connection (the server could not be reached, or refused the page)",
         begun);
}

void onProgress(emscripten_fetch_t* f) {
    Download::Job& job = *jobOf(f);
    if (f->totalBytes > static_cast<uint64_t>(job.limits.maxBytes) ||
        f->dataOffset + f->numBytes > static_cast<uint64_t>(job.limits.maxBytes))
        return fail(job, "larger than " + bytes(job.limits.maxBytes));
    if (f->totalBytes > 0)
        job.posted.progress = std::min(0.99f, static_cast<float>(f->dataOffset + f->numBytes) /
                                                  static_cast<float>(f->totalBytes));
    job.arrived = true;
}

const std::string kNone;
const DecodedImage kNoImage;

Download::Job::State doneAtOnce(std::string why) {
    Download::Job::State s;
    s.done = true;
    s.error = std::move(why);
    return s;
}

struct NetPolicy {
    bool local = false;
};

} // namespace

DownloadLimits Download::textLimits() {
    return {kMaxTextBytes, kMaxRedirects, 5000, 15000};
}

DownloadLimits Download::imageLimits() {
    return {kMaxImageBytes, kMaxRedirects, 5000, 20000};
}

Download Download::begin(const std::string& address, bool isImage, DownloadLimits limits) {
    auto job = std::make_shared<Job>();
    job->address = address;
    job->isImage = isImage;
    job->limits = limits;
    if (std::string why = webAddressProblem(address); !why.empty()) {
        job->shown = doneAtOnce("refused \"" + address.substr(0, 200) + "\": " + why);
        return Download(std::move(job));
    }
    if (downloadsKeptLocal() && !onThisMachine(address)) {
        job->shown = doneAtOnce("not fetched: this run keeps to this machine's own addresses");
        return Download(std::move(job));
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, limits.totalTimeoutMs));
    attr.userData = job.get();
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.onprogress = onProgress;
    jobs().push_back(job);
    job->fetch = emscripten_fetch(&attr, address.c_str());
    if (!job->fetch) job->shown = doneAtOnce("the download could not start");
    return Download(std::move(job));
}

void keepDownloadsLocal(bool local) {
    Engine::current().part<NetPolicy>().local = local;
}

bool downloadsKeptLocal() {
    return Engine::current().part<NetPolicy>().local;
}

Download Download::text(const std::string& address, DownloadLimits limits) {
    return begin(address, false, limits);
}

Download Download::image(const std::string& address, DownloadLimits limits) {
    return begin(address, true, limits);
}

Download::Download() = default;
Download::Download(std::shared_ptr<Job> job) : job_(std::move(job)) {}
Download::Download(Download&&) noexcept = default;

Download& Download::operator=(Download&& o) noexcept {
    if (this != &o) {
        Download gone(std::move(*this));
        job_ = std::move(o.job_);
    }
    return *this;
}

Download::~Download() {
    if (!job_) return;
    // Abandoned: the transfer ends now, and nobody hears of it.
    if (job_->fetch) emscripten_fetch_close(job_->fetch);
    job_->fetch = nullptr;
    std::erase(jobs(), job_);
}

bool Download::isDone() const {
    return !job_ || job_->shown.done;
}
float Download::progress() const {
    return job_ ? job_->shown.progress : 0;
}
bool Download::cutShort() const {
    return job_ && job_->shown.cutShort;
}
const std::string& Download::error() const {
    return job_ ? job_->shown.error : kNone;
}
const std::string& Download::text() const {
    return job_ ? job_->shown.text : kNone;
}
const DecodedImage& Download::image() const {
    return job_ ? job_->shown.image : kNoImage;
}
const std::string& Download::address() const {
    return job_ ? job_->address : kNone;
}

// No libcurl in a browser: the name is kept for the desktop's tests alone.
void useCurlLibraryFile(std::string) {}

void deliverDownloads() {
    std::vector<std::shared_ptr<Download::Job>> delivered;
    for (const auto& job : jobs()) {
        if (!job->arrived) continue;
        job->arrived = false;
        if (!job->posted.done) {
            job->shown.progress = job->posted.progress;
            continue;
        }
        Download::Job::State s = std::move(job->posted);
        if (job->isImage && s.error.empty()) {
            if (std::string why = decodeImage(job->body, s.image); !why.empty()) {
                s.error = why;
                s.progress = 0;
            }
            job->body.clear();
        }
        job->shown = std::move(s);
        delivered.push_back(job);
    }
    for (const auto& job : delivered)
        std::erase(jobs(), job);
}

size_t downloadsInFlight() {
    return static_cast<size_t>(
        std::count_if(jobs().begin(), jobs().end(), [](const auto& job) { return job->fetch != nullptr; }));
}

} // namespace rr
