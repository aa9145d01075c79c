// Downloads in a browser: the browser's own fetch (emscripten_fetch) carries the bytes; download.cpp
// has checked the address first, as on the desktop. The limits hold where the browser lets them:
// the size cap (the announced size is refused at once, what arrives is counted) and the total
// timeout. The browser follows redirects itself and keeps them to http and https; no page can count
// or check each one, nor time the connection alone, so the total timeout covers the connection too.
// Everything here runs on the page's one thread, so each report goes to the posts as it comes.
#include "platform/web/fetch_transport.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>

#include "platform/net/image_decode.h"

namespace rr::web {
namespace {

std::string seconds(long ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

std::string bytes(size_t n) {
    return n % 1024 == 0 ? std::to_string(n / 1024) + " KiB" : std::to_string(n) + " bytes";
}

class FetchTransport : public DownloadTransport {
  public:
    explicit FetchTransport(DownloadPosts& posts) : posts_(posts) {}
    ~FetchTransport() override {
        for (Transfer& t : transfers_)
            if (t.fetch) emscripten_fetch_close(t.fetch);
    }
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    std::string problem() override { return {}; }

    void start(std::shared_ptr<Download::Job> job) override {
        const uint64_t id = ++lastId_;
        transfers_.push_back(Transfer{std::move(job), this, nullptr, 0, id});
        Transfer& t = transfers_.back();
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, t.job->limits.totalTimeoutMs));
        attr.userData = &t;
        attr.onsuccess = onSuccess;
        attr.onerror = onError;
        attr.onprogress = onProgress;
        emscripten_fetch_t* f = emscripten_fetch(&attr, t.job->address.c_str());
        // A fetch can end before it returns (no address, no XMLHttpRequest): t may be gone by now.
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const Transfer& other) { return other.id == id; });
        if (it == transfers_.end()) return;
        it->fetch = f;
        if (!f) fail(*it, "the download could not start");
    }

    void abandon(Download::Job& job) override {
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const Transfer& t) { return t.job.get() == &job; });
        if (it == transfers_.end()) return;
        if (it->fetch) emscripten_fetch_close(it->fetch);
        transfers_.erase(it);
    }

    size_t inFlight() const override { return transfers_.size(); }

  private:
    struct Transfer {
        std::shared_ptr<Download::Job> job;
        FetchTransport* transport;
        emscripten_fetch_t* fetch; // while it runs
        float progress;
        uint64_t id;
    };

    static Transfer& of(emscripten_fetch_t* f) {
        Transfer& t = *static_cast<Transfer*>(f->userData);
        t.fetch = f;
        return t;
    }

    // Ends t, reporting `done`; t is gone afterwards.
    void finish(Transfer& t, Download::Job::State done) {
        done.done = true;
        posts_.finish(t.job, std::move(done));
        if (t.fetch) emscripten_fetch_close(t.fetch);
        transfers_.remove_if([&](const Transfer& other) { return &other == &t; });
    }

    void fail(Transfer& t, std::string why, bool cutShort = false) {
        Download::Job::State s;
        s.error = std::move(why);
        s.cutShort = cutShort;
        s.progress = t.progress;
        finish(t, std::move(s));
    }

    static void onSuccess(emscripten_fetch_t* f) {
        Transfer& t = of(f);
        FetchTransport& self = *t.transport;
        const DownloadLimits& limits = t.job->limits;
        if (f->status < 200 || f->status >= 300)
            return self.fail(t, "the server answered " + std::to_string(f->status));
        if (f->numBytes > static_cast<uint64_t>(limits.maxBytes))
            return self.fail(t, "larger than " + bytes(limits.maxBytes));
        Download::Job::State s;
        std::string data(f->data, static_cast<size_t>(f->numBytes));
        if (t.job->isImage) {
            Result<DecodedImage> image = decodeImage(data);
            if (!image) return self.fail(t, image.error());
            s.image = std::move(*image);
        } else {
            s.text = std::move(data);
        }
        s.progress = 1;
        self.finish(t, std::move(s));
    }

    static void onError(emscripten_fetch_t* f) {
        Transfer& t = of(f);
        FetchTransport& self = *t.transport;
        if (f->status >= 300) return self.fail(t, "the server answered " + std::to_string(f->status));
        // The browser tells a timeout by its readyState: the answer had begun (3) or not.
        const bool begun = f->readyState >= 3 && f->dataOffset + f->numBytes > 0;
        if (std::strstr(f->statusText, "Timeout") || std::strstr(f->statusText, "timeout"))
            return self.fail(t, "timed out after " + seconds(t.job->limits.totalTimeoutMs), begun);
        self.fail(t,
                  begun ? "the connection dropped"
                        : "no connection (the server could not be reached, or refused the page)",
                  begun);
    }

    static void onProgress(emscripten_fetch_t* f) {
        Transfer& t = of(f);
        const uint64_t cap = t.job->limits.maxBytes;
        if (f->totalBytes > cap || f->dataOffset + f->numBytes > cap)
            return t.transport->fail(t, "larger than " + bytes(t.job->limits.maxBytes));
        if (f->totalBytes == 0) return;
        t.progress = std::min(0.99f, static_cast<float>(f->dataOffset + f->numBytes) /
                                         static_cast<float>(f->totalBytes));
        t.transport->posts_.progress(t.job, t.progress);
    }

    DownloadPosts& posts_;
    // A list: each transfer's address is the fetch's userData for as long as it runs.
    std::list<Transfer> transfers_;
    uint64_t lastId_ = 0;
};

} // namespace

std::unique_ptr<DownloadTransport> makeFetchTransport(DownloadPosts& posts) {
    return std::make_unique<FetchTransport>(posts);
}

} // namespace rr::web
