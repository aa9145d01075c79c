/*
 * Downloads over libcurl on one background thread. The transport loads the library and starts a
 * Worker when the first job comes; jobs cross to its thread through a locked queue, and a wakeup
 * cuts its wait short. There each job becomes a Transfer that curl's callbacks fill, and it ends
 * in a posted result, a checked redirect that starts it again, or silence if it was abandoned.
 * Everything done to a transfer or its curl handle happens on that thread. Ask problem() before
 * start(), which uses the library without checking that it loaded.
 */
#include "platform/net/curl_transport.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <list>
#include <mutex>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/web_address.h"
#include "platform/net/curl_library.h"
#include "platform/net/image_decode.h"

namespace rr {
namespace {

using Clock = std::chrono::steady_clock;

// Whole seconds read as such, the rest stays exact: 15000 gives "15 s", 1500 gives "1500 ms".
std::string seconds(long ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

std::string bytes(size_t n) {
    return n % 1024 == 0 ? std::to_string(n / 1024) + " KiB" : std::to_string(n) + " bytes";
}

// Loopback is never sent through a proxy (the game's own tests serve there); the user's own
// exceptions still hold.
std::string noProxyList() {
    // CURLOPT_NOPROXY replaces what curl would read from the environment, so the user's list is
    // appended here. The first variable that is set and not empty is the one taken.
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"})
        if (const char* v = std::getenv(name); v && *v) return list + "," + v;
    return list;
}

// mutex_ guards incoming_ and stopping_, the state both sides touch; inFlight_ is atomic so that
// it can be read without the lock.
class Worker {
  public:
    Worker(const CurlLibrary& c, DownloadPosts& posts) : c_(c), posts_(posts) {
        c_.global_init(CURL_GLOBAL_DEFAULT);
        multi_ = c_.multi_init();
        noProxy_ = noProxyList();
        // Started last, when multi_ and noProxy_ are set and all members, even those declared
        // after thread_, exist.
        thread_ = std::thread([this] { run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Without the wakeup the join could wait out a whole poll. The join comes before the
        // cleanup because the thread uses multi_ until it returns.
        c_.multi_wakeup(multi_);
        thread_.join();
        c_.multi_cleanup(multi_);
        c_.global_cleanup();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void add(std::shared_ptr<Download::Job> job) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(job));
            // Counted under the lock, before the worker can take the job, so that close() cannot
            // subtract first and wrap the unsigned count.
            ++inFlight_;
        }
        c_.multi_wakeup(multi_);
    }
    // The handle went: the transfer ends at the worker's next turn.
    void abandon(Download::Job& job) {
        job.abandoned = true;
        c_.multi_wakeup(multi_);
    }

    size_t inFlight() const { return inFlight_; }

  private:
    // Curl holds raw pointers to this object and its errorText, so it lives behind a unique_ptr
    // and must not move. A null easy marks it as ended.
    struct Transfer {
        std::shared_ptr<Download::Job> job;
        CURL* easy = nullptr;
        std::string url;
        std::string body;
        bool tooLarge = false;
        int redirects = 0;
        Clock::time_point deadline;
        float lastProgress = 0;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // Checked before appending, so body never passes the limit: with 900 of 1000 bytes held,
        // 100 more fit and 101 are refused. CURLOPT_MAXFILESIZE_LARGE cannot do this alone when
        // the server gives no length.
        if (t->body.size() + n > t->job->limits.maxBytes) {
            t->tooLarge = true;
            return 0; // ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }
    static int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        if (t->job->abandoned) return 1;
        // Curl reports a total of 0 while the length is unknown, and progress then stays put. The
        // cap leaves 1 to finished(), once the result is ready.
        if (total > 0) t->lastProgress = std::min(0.99f, static_cast<float>(now) / static_cast<float>(total));
        return 0;
    }

    void run() {
        std::vector<std::shared_ptr<Download::Job>> fresh;
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                // Takes the whole queue at once, so that add() is not held up while transfers are
                // set up.
                fresh.swap(incoming_);
            }
            for (auto& job : fresh)
                begin(std::move(job));
            fresh.clear();
            for (auto it = active_.begin(); it != active_.end();) {
                if ((*it)->job->abandoned) {
                    drop(**it);
                    it = active_.erase(it);
                } else {
                    ++it;
                }
            }
            int running = 0;
            c_.multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = c_.multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                c_.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // The result is passed by value because finished() removes the handle, after which
                // curl's message may no longer be read.
                if (t) finished(*t, msg->data.result);
            }
            // Swept only after the messages are read. A redirected transfer has its handle still
            // and stays.
            std::erase_if(active_, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
            for (auto& t : active_)
                postProgress(*t);
            // Sleeps until there is traffic, a wakeup or 100 ms have passed.
            c_.multi_poll(multi_, nullptr, 0, 100, nullptr);
        }
        for (auto& t : active_)
            drop(*t);
        active_.clear();
    }

    void begin(std::shared_ptr<Download::Job> job) {
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->url = t->job->address;
        // Set once per job, so redirects share the time: if 12 s of 30 are spent, the next address
        // gets 18.
        t->deadline = Clock::now() + std::chrono::milliseconds(t->job->limits.totalTimeoutMs);
        if (!start(*t)) return;
        active_.push_back(std::move(t));
    }

    // Starts (or, after a redirect, restarts) the transfer of t.url; false when it ended at once.
    bool start(Transfer& t) {
        long left = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - Clock::now()).count();
        if (left <= 0) return fail(t, "timed out after " + seconds(t.job->limits.totalTimeoutMs));
        if (!t.easy) t.easy = c_.easy_init();
        if (!t.easy) return fail(t, "the download could not start");
        CURL* e = t.easy;
        // A redirect reuses the handle. The reset clears its options but keeps live connections,
        // so every option must be set again below.
        c_.easy_reset(e);
        t.body.clear();
        t.tooLarge = false;
        t.errorText[0] = 0;
        c_.easy_setopt(e, CURLOPT_URL, t.url.c_str());
        c_.easy_setopt(e, CURLOPT_PRIVATE, &t);
        c_.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, not by curl, so that each address passes the game's check.
        c_.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        c_.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        c_.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(left, t.job->limits.connectTimeoutMs));
        c_.easy_setopt(e, CURLOPT_TIMEOUT_MS, left);
        c_.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.job->limits.maxBytes));
        c_.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::onData);
        c_.easy_setopt(e, CURLOPT_WRITEDATA, &t);
        // Progress calls are off by default, and onProgress is what stops an abandoned transfer in
        // mid-flight.
        c_.easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        c_.easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Worker::onProgress);
        c_.easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        c_.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        c_.easy_setopt(e, CURLOPT_USERAGENT, "RoadRot/1.0");
        c_.easy_setopt(e, CURLOPT_NOPROXY, noProxy_.c_str());
        if (c_.multi_add_handle(multi_, e) != CURLM_OK) return fail(t, "the download could not start");
        return true;
    }

    void finished(Transfer& t, CURLcode result) {
        // The handle must leave multi_ before it is cleaned up or, for a redirect, set up and
        // added again.
        c_.multi_remove_handle(multi_, t.easy);
        if (result != CURLE_OK) {
            if (result == CURLE_ABORTED_BY_CALLBACK) return close(t); // abandoned: nobody to tell
            fail(t, curlProblem(t, result), cutShort(t, result));
            return;
        }
        long code = 0;
        c_.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        if (code >= 300 && code < 400) return redirect(t, code);
        if (code < 200 || code >= 300) return void(fail(t, "the server answered " + std::to_string(code)));
        Download::Job::State done;
        done.done = true;
        if (t.job->isImage) {
            // Decoding happens on this thread, so other transfers wait for it.
            Result<DecodedImage> image = decodeImage(t.body);
            if (!image) return void(fail(t, image.error()));
            done.image = std::move(*image);
        } else {
            done.text = std::move(t.body);
        }
        done.progress = 1;
        post(t, std::move(done));
    }

    void redirect(Transfer& t, long code) {
        const char* next = nullptr;
        c_.easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &next);
        if (!next || !*next)
            return void(fail(t, "the server answered " + std::to_string(code) + " with nowhere to go"));
        // Copied because the string belongs to the handle, which start() resets.
        std::string target = next;
        if (++t.redirects > t.job->limits.maxRedirects)
            return void(fail(t, "more than " + std::to_string(t.job->limits.maxRedirects) + " redirects"));
        if (Status allowed = checkWebAddress(target); !allowed)
            return void(fail(t, "redirected to a refused address (" + allowed.error() + ")"));
        if (t.job->localOnly && !onThisMachine(target))
            return void(fail(t, "redirected off this machine, which this run keeps to"));
        t.url = std::move(target);
        start(t);
    }

    std::string curlProblem(const Transfer& t, CURLcode result) const {
        const DownloadLimits& l = t.job->limits;
        // Tested first, since a refusal by onData reaches us as a plain write error.
        if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) return "larger than " + bytes(l.maxBytes);
        if (result == CURLE_OPERATION_TIMEDOUT) {
            curl_off_t connectTime = 0;
            c_.easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connectTime);
            return connectTime == 0
                       ? "no connection within " + seconds(std::min(l.connectTimeoutMs, l.totalTimeoutMs))
                       : "timed out after " + seconds(l.totalTimeoutMs);
        }
        std::string what = c_.easy_strerror(result);
        if (t.errorText[0]) what += " (" + std::string(t.errorText) + ")";
        return what;
    }

    // The answer had begun to arrive and stopped before its end: the connection dropped, or went
    // silent until the time ran out. Our own cap is not that: the answer was too large, not short.
    static bool cutShort(const Transfer& t, CURLcode result) {
        if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) return false;
        if (result == CURLE_PARTIAL_FILE) return true;
        return !t.body.empty() && (result == CURLE_OPERATION_TIMEDOUT || result == CURLE_RECV_ERROR);
    }

    // Ends t with an error; always false, so that callers can return it.
    bool fail(Transfer& t, std::string why, bool cutShort = false) {
        Download::Job::State done;
        done.done = true;
        done.cutShort = cutShort;
        done.error = std::move(why);
        done.progress = t.lastProgress;
        post(t, std::move(done));
        return false;
    }

    void post(Transfer& t, Download::Job::State done) {
        // Posted before close() lowers the count, so a finished job stays in flight until its
        // result is handed over.
        posts_.finish(t.job, std::move(done));
        close(t);
    }

    void postProgress(Transfer& t) { posts_.progress(t.job, t.lastProgress); }

    // Removes t's transfer from the worker (it stays listed until the next sweep).
    void close(Transfer& t) {
        if (t.easy) c_.easy_cleanup(t.easy);
        t.easy = nullptr;
        --inFlight_;
    }
    void drop(Transfer& t) {
        // An ended transfer was already counted off; a second close() would lower inFlight_ twice.
        if (!t.easy) return;
        c_.multi_remove_handle(multi_, t.easy);
        close(t);
    }

    const CurlLibrary& c_;
    DownloadPosts& posts_;
    CURLM* multi_ = nullptr;
    std::string noProxy_;
    std::thread thread_;
    std::mutex mutex_;
    bool stopping_ = false;
    std::vector<std::shared_ptr<Download::Job>> incoming_;
    std::atomic<size_t> inFlight_{0};
    std::list<std::unique_ptr<Transfer>> active_; // worker thread only
};

std::string& curlFile() {
    static std::string file = kCurlLibraryFile;
    return file;
}

// Loaded at the first download, not at start: most runs never download anything.
const Result<CurlLibrary>& curl() {
    // A failure is kept too: it is logged once and loading is not tried again.
    static const Result<CurlLibrary> lib = [] {
        Result<CurlLibrary> l = loadCurlLibrary(curlFile().c_str());
        if (!l) logLine("libcurl could not be loaded (" + l.error() + "): downloads fail");
        return l;
    }();
    return lib;
}

class CurlTransport : public DownloadTransport {
  public:
    explicit CurlTransport(DownloadPosts& posts) : posts_(posts) {}

    std::string problem() override {
        return curl() ? std::string() : "no download without libcurl (" + curl().error() + ")";
    }
    void start(std::shared_ptr<Download::Job> job) override {
        if (!worker_) worker_ = std::make_unique<Worker>(*curl(), posts_);
        worker_->add(std::move(job));
    }
    void abandon(Download::Job& job) override {
        if (worker_) worker_->abandon(job);
    }
    size_t inFlight() const override { return worker_ ? worker_->inFlight() : 0; }

  private:
    DownloadPosts& posts_;
    std::unique_ptr<Worker> worker_; // started by the first download
};

} // namespace

// The transport keeps a reference to posts, which must outlive it.
std::unique_ptr<DownloadTransport> makeCurlTransport(DownloadPosts& posts) {
    return std::make_unique<CurlTransport>(posts);
}

// Takes effect only before curl() first runs, as the name is read once there.
void useCurlLibraryFile(std::string file) {
    curlFile() = std::move(file);
}

} // namespace rr
