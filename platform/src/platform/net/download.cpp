/*
 * Starts downloads and brings their results back to the main thread. A new download is checked
 * first; it either ends at once with a reason or goes to the transport, which is made on first
 * use. The transport reports into the posted half of the shared job under the posts' mutex.
 * deliverDownloads() then moves that into the shown half, which the handle's getters read without
 * a lock, so a handle changes only when deliveries run.
 */
#include "platform/net/download.h"

#include <mutex>

#include "platform/core/engine.h"
#include "platform/core/web_address.h"
#include "platform/net/download_transport.h"
#ifdef __EMSCRIPTEN__
// A browser has no libcurl to load: its own fetch is the transport of every program built for it.
#include "platform/web/fetch_transport.h"
#else
#include "platform/net/curl_transport.h"
#endif

namespace rr {
namespace {

// The transport once the first download made it, gone at the program's end (a handle destroyed
// after that touches nothing).
DownloadTransport* gTransport = nullptr;

// Returned by reference, so useDownloadTransport() can put another maker in its place.
DownloadTransportMaker& maker() {
#ifdef __EMSCRIPTEN__
    static DownloadTransportMaker make = web::makeFetchTransport;
#else
    static DownloadTransportMaker make = makeCurlTransport;
#endif
    return make;
}

DownloadPosts& posts() {
    static DownloadPosts p;
    return p;
}

// The transport made, for the program's life (or until another is asked for).
std::unique_ptr<DownloadTransport>& made() {
    // The posts are made first, so they outlive the transport that reports to them.
    posts();
    // Clears gTransport before destroying the transport, so a Download that goes during or after
    // that teardown skips abandon() instead of calling into a dying object.
    struct Held {
        std::unique_ptr<DownloadTransport> transport;
        Held() = default;
        ~Held() {
            gTransport = nullptr;
            transport.reset();
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    };
    static Held held;
    return held.transport;
}

// gTransport is set only here, so it stays null until a download passes the address checks; until
// then there is nothing to deliver, count or abandon.
DownloadTransport& transport() {
    std::unique_ptr<DownloadTransport>& t = made();
    if (!t) {
        t = maker()(posts());
        RR_ASSERT(t != nullptr, "a download transport's maker made none");
        gTransport = t.get();
    }
    return *t;
}

// The getters return references, so a handle without a job needs lasting empty values to refer to.
const std::string kNone;
const DecodedImage kNoImage;

Download::Job::State doneAtOnce(std::string why) {
    Download::Job::State s;
    s.done = true;
    s.error = std::move(why);
    return s;
}

} // namespace

DownloadLimits Download::textLimits() {
    return {kMaxTextBytes, kMaxRedirects, 5000, 15000};
}

DownloadLimits Download::imageLimits() {
    return {kMaxImageBytes, kMaxRedirects, 5000, 20000};
}

// The cheap refusals come first, so a refused address never causes a transport to be made. Each
// refusal writes shown directly, without the posts: no transport knows the job yet, and the handle
// is done as soon as it is returned.
Download Download::begin(const std::string& address, bool isImage, DownloadLimits limits) {
    auto job = std::make_shared<Job>();
    job->address = address;
    job->isImage = isImage;
    job->limits = limits;
    job->localOnly = downloadsKeptLocal();
    if (Status allowed = checkWebAddress(address); !allowed)
        job->shown = doneAtOnce("refused \"" + address.substr(0, 200) + "\": " + allowed.error());
    else if (job->localOnly && !onThisMachine(address))
        job->shown = doneAtOnce("not fetched: this run keeps to this machine's own addresses");
    else if (std::string problem = transport().problem(); !problem.empty())
        job->shown = doneAtOnce(problem);
    else
        transport().start(job);
    return Download(std::move(job));
}

namespace {
struct NetPolicy {
    bool local = false;
};
} // namespace

// begin() copies this into the job, so a change affects only downloads begun afterwards.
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
        // Takes over the old job, and its destructor at the end of this block abandons it if it is
        // still running. Without the self-check above, assigning a handle to itself would abandon
        // its own download.
        Download gone(std::move(*this));
        job_ = std::move(o.job_);
    }
    return *this;
}

// shown.done lags behind the transport, so abandon() can also reach it for a job that has finished
// but was not yet delivered. The flag is set first, so that queue() drops later reports.
Download::~Download() {
    if (job_ && !job_->shown.done && gTransport) {
        job_->abandoned = true;
        gTransport->abandon(*job_);
    }
}

// An empty or moved-from handle counts as done, with no error and no content.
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

void DownloadPosts::finish(const std::shared_ptr<Download::Job>& job, Download::Job::State done) {
    std::lock_guard lock(mutex_);
    job->posted = std::move(done);
    queue(job);
}

// An unchanged fraction queues nothing; as posted starts at 0, neither does a first report of 0.
void DownloadPosts::progress(const std::shared_ptr<Download::Job>& job, float fraction) {
    std::lock_guard lock(mutex_);
    if (job->posted.progress == fraction) return;
    job->posted.progress = fraction;
    queue(job);
}

// The flag keeps a job in the list at most once: reports of 0.2, 0.5 and then the finish between
// two deliveries make one entry, and only the final state is shown.
void DownloadPosts::queue(const std::shared_ptr<Download::Job>& job) {
    if (job->queued || job->abandoned) return;
    job->queued = true;
    updated_.push_back(job);
}

void DownloadPosts::deliver() {
    // Declared before the lock, so it is destroyed after the unlock: a job whose last reference is
    // held here is freed outside the mutex.
    std::vector<std::shared_ptr<Download::Job>> updated;
    std::lock_guard lock(mutex_);
    updated.swap(updated_);
    for (auto& job : updated) {
        job->queued = false;
        // A finished state moves over whole, which spares copying text and pixels; a running one
        // passes on only its progress.
        if (job->posted.done) {
            job->shown = std::move(job->posted);
            job->posted = {};
        } else {
            job->shown.progress = job->posted.progress;
        }
    }
}

Status useDownloadTransport(DownloadTransportMaker make) {
    RR_ASSERT(static_cast<bool>(make), "no maker of a download transport");
    if (gTransport && gTransport->inFlight() > 0)
        return fail("downloads are under way on the transport they began on");
    // What the old one finished and posted is still delivered: the posts stay.
    gTransport = nullptr;
    // The next transport is not made here but by the first download that needs it, with the new
    // maker.
    made().reset();
    maker() = std::move(make);
    return {};
}

void deliverDownloads() {
    if (gTransport) posts().deliver();
}

size_t downloadsInFlight() {
    return gTransport ? gTransport->inFlight() : 0;
}

} // namespace rr
