// Downloads in a browser: the page's own fetch() carries the bytes; download.cpp has checked the
// address first, as on the desktop. The limits hold where the browser lets them: the size cap (the
// announced size is refused at once, what arrives is counted), the total timeout, and the address
// the answer finally came from, which passes the same checks as the desktop's redirects
// (checkWebAddress, and this machine only under --local-network-only). The browser follows the
// redirects itself and shows a page only where they ended and whether there were any: it refuses
// any to an address that is not http or https, and gives up after 20, but the desktop's cap of
// Download::kMaxRedirects cannot be counted here. Nor can the connection be timed alone, so the
// total timeout covers it too.
//
// The fetch is a small one of our own (emscripten_fetch shows neither where the answer came from nor
// whether it was redirected). It reports back through the roadrot_fetch_* exports; everything runs
// on the page's one thread, each report as it comes, and nothing waits.
#include "platform/web/fetch_transport.h"

#include <emscripten.h>

#include <algorithm>
#include <list>
#include <string>

#include "platform/core/web_address.h"
#include "platform/net/image_decode.h"

// clang-format off
EM_JS(int, roadrot_fetch_available, (), {
    return typeof fetch == "function" && typeof AbortController == "function" ? 1 : 0;
});

// Starts transfer `id`: the answer's head goes to roadrot_fetch_head (which may end it), each piece
// of the body to roadrot_fetch_progress (likewise), the whole body into roadrot_fetch_space's room
// and roadrot_fetch_done, or the failure to roadrot_fetch_failed.
EM_JS(void, roadrot_fetch_start, (int id, const char* address, int timeoutMs), {
    var fetches = Module.roadrotFetches = Module.roadrotFetches || {};
    var controller = new AbortController();
    var f = fetches[id] = {controller: controller, timedOut: false, begun: false};
    f.timer = setTimeout(function() { f.timedOut = true; controller.abort(); }, timeoutMs);
    function ours() { return fetches[id] === f; }
    function end() { clearTimeout(f.timer); delete fetches[id]; }
    function failed() {
        if (!ours()) return;
        end();
        Module._roadrot_fetch_failed(id, f.timedOut ? 1 : 0, f.begun ? 1 : 0);
    }
    fetch(UTF8ToString(address), {signal: controller.signal, redirect: "follow"}).then(function(r) {
        if (!ours()) return;
        var url = r.url || "";
        var room = lengthBytesUTF8(url) + 1;
        var at = Module._roadrot_fetch_space(id, room);
        if (!at) return end();
        stringToUTF8(url, at, room);
        var announced = +(r.headers.get("Content-Length") || 0);
        if (!Module._roadrot_fetch_head(id, r.status, r.redirected ? 1 : 0, announced)) {
            end();
            controller.abort();
            return;
        }
        f.begun = true;
        var pieces = [], received = 0;
        function whole() {
            if (!ours()) return;
            var at = Module._roadrot_fetch_space(id, received);
            end();
            if (!at) return;
            pieces.forEach(function(p) { HEAPU8.set(p, at); at += p.length; });
            Module._roadrot_fetch_done(id);
        }
        /* Each piece is counted against the cap as it comes; the game's false ends the transfer. */
        function take(piece) {
            pieces.push(piece);
            received += piece.length;
            if (Module._roadrot_fetch_progress(id, received)) return true;
            end();
            controller.abort();
            return false;
        }
        if (!r.body) {
            return r.arrayBuffer().then(function(b) {
                if (ours() && take(new Uint8Array(b))) whole();
            }, failed);
        }
        var reader = r.body.getReader();
        function next() {
            return reader.read().then(function(piece) {
                if (!ours()) return reader.cancel().catch(function() {});
                if (piece.done) return whole();
                if (take(piece.value)) return next();
            }, failed);
        }
        return next();
    }, failed);
});

// Ends transfer `id` reporting nothing (the handle went, or the game ended it).
EM_JS(void, roadrot_fetch_stop, (int id), {
    var fetches = Module.roadrotFetches || {};
    var f = fetches[id];
    if (!f) return;
    clearTimeout(f.timer);
    delete fetches[id];
    f.controller.abort();
});
// clang-format on

namespace rr::web {
namespace {

std::string seconds(long ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

std::string bytes(size_t n) {
    return n % 1024 == 0 ? std::to_string(n / 1024) + " KiB" : std::to_string(n) + " bytes";
}

class FetchTransport;
// The transport the page's fetches report to (one at a time: download.cpp keeps one).
FetchTransport* gReported = nullptr;

class FetchTransport : public DownloadTransport {
  public:
    explicit FetchTransport(DownloadPosts& posts) : posts_(posts) { gReported = this; }
    ~FetchTransport() override {
        for (Transfer& t : transfers_)
            roadrot_fetch_stop(t.id);
        if (gReported == this) gReported = nullptr;
    }
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    std::string problem() override {
        return roadrot_fetch_available() ? std::string() : "no downloads here: this runtime has no fetch";
    }

    void start(std::shared_ptr<Download::Job> job) override {
        const int id = ++lastId_;
        Transfer& t = transfers_.emplace_back();
        t.job = std::move(job);
        t.id = id;
        roadrot_fetch_start(id, t.job->address.c_str(),
                            static_cast<int>(std::max(1L, t.job->limits.totalTimeoutMs)));
    }

    void abandon(Download::Job& job) override {
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const Transfer& t) { return t.job.get() == &job; });
        if (it == transfers_.end()) return;
        roadrot_fetch_stop(it->id);
        transfers_.erase(it);
    }

    size_t inFlight() const override { return transfers_.size(); }

    // The page's reports (the exports below); an id no transfer has any more is one abandoned.
    char* space(int id, size_t size) {
        Transfer* t = find(id);
        if (!t) return nullptr;
        t->buffer.assign(size, '\0');
        return t->buffer.data();
    }

    // The answer's head: its status, where it came from in the end (in the buffer) and its
    // announced size. False when it ended the transfer.
    bool head(int id, int status, bool redirected, double announced) {
        Transfer* t = find(id);
        if (!t) return false;
        const DownloadLimits& limits = t->job->limits;
        const std::string from = t->buffer.c_str();
        if (redirected && !from.empty()) {
            if (Status allowed = checkWebAddress(from); !allowed)
                return fail(*t, "redirected to a refused address (" + allowed.error() + ")");
            if (t->job->localOnly && !onThisMachine(from))
                return fail(*t, "redirected off this machine, which this run keeps to");
        }
        if (status < 200 || status >= 300) return fail(*t, "the server answered " + std::to_string(status));
        if (announced > static_cast<double>(limits.maxBytes))
            return fail(*t, "larger than " + bytes(limits.maxBytes));
        t->announced = announced;
        return true;
    }

    bool progress(int id, double received) {
        Transfer* t = find(id);
        if (!t) return false;
        if (received > static_cast<double>(t->job->limits.maxBytes))
            return fail(*t, "larger than " + bytes(t->job->limits.maxBytes));
        if (t->announced > 0) {
            t->progress = std::min(0.99f, static_cast<float>(received / t->announced));
            posts_.progress(t->job, t->progress);
        }
        return true;
    }

    void done(int id) {
        Transfer* t = find(id);
        if (!t) return;
        Download::Job::State s;
        if (t->job->isImage) {
            Result<DecodedImage> image = decodeImage(t->buffer);
            if (!image) return void(fail(*t, image.error()));
            s.image = std::move(*image);
        } else {
            s.text = std::move(t->buffer);
        }
        s.progress = 1;
        finish(*t, std::move(s));
    }

    void failed(int id, bool timedOut, bool begun) {
        Transfer* t = find(id);
        if (!t) return;
        if (timedOut)
            return void(fail(*t, "timed out after " + seconds(t->job->limits.totalTimeoutMs), begun));
        // The browser tells a page no more of a failed fetch: an address it could not reach, an
        // answer another site did not let the page read, and redirects past its limits look alike.
        fail(*t,
             begun ? "the connection dropped"
                   : "no connection (the server could not be reached or refused the page, or its "
                     "redirects went where the browser does not follow)",
             begun);
    }

  private:
    struct Transfer {
        std::shared_ptr<Download::Job> job;
        int id = 0;
        std::string buffer; // the final address, then the body
        double announced = 0;
        float progress = 0;
    };

    Transfer* find(int id) {
        auto it =
            std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) { return t.id == id; });
        return it == transfers_.end() ? nullptr : &*it;
    }

    // Ends t, reporting `done`; t is gone afterwards. The page's side has ended it already, or
    // hears that it has from the false the report returns.
    void finish(Transfer& t, Download::Job::State done) {
        done.done = true;
        posts_.finish(t.job, std::move(done));
        transfers_.remove_if([&](const Transfer& other) { return &other == &t; });
    }

    bool fail(Transfer& t, std::string why, bool cutShort = false) {
        Download::Job::State s;
        s.error = std::move(why);
        s.cutShort = cutShort;
        s.progress = t.progress;
        finish(t, std::move(s));
        return false;
    }

    DownloadPosts& posts_;
    std::list<Transfer> transfers_;
    int lastId_ = 0;
};

} // namespace

std::unique_ptr<DownloadTransport> makeFetchTransport(DownloadPosts& posts) {
    return std::make_unique<FetchTransport>(posts);
}

} // namespace rr::web

// What the page's fetch (roadrot_fetch_start) reports, by its transfer's id.
extern "C" {
EMSCRIPTEN_KEEPALIVE char* roadrot_fetch_space(int id, int size) {
    return rr::web::gReported ? rr::web::gReported->space(id, static_cast<size_t>(std::max(0, size)))
                              : nullptr;
}
EMSCRIPTEN_KEEPALIVE int roadrot_fetch_head(int id, int status, int redirected, double announced) {
    return rr::web::gReported && rr::web::gReported->head(id, status, redirected != 0, announced) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int roadrot_fetch_progress(int id, double received) {
    return rr::web::gReported && rr::web::gReported->progress(id, received) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void roadrot_fetch_done(int id) {
    if (rr::web::gReported) rr::web::gReported->done(id);
}
EMSCRIPTEN_KEEPALIVE void roadrot_fetch_failed(int id, int timedOut, int begun) {
    if (rr::web::gReported) rr::web::gReported->failed(id, timedOut != 0, begun != 0);
}
}
