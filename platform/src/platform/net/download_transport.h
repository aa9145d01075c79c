#pragma once
// What carries a download's bytes (download.h) beneath the game's checks and limits: the desktop's
// is libcurl on a worker thread (curl_transport.h); a platform with its own way of fetching (a
// browser's) brings a transport of its own. The game's side stays one: every address is checked
// before a transport sees it, and the results reach the handles on the main thread only, in
// deliverDownloads(), through the DownloadPosts every transport reports to.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/net/download.h"

namespace rr {

// One download's state. The main thread reads only the `shown` half, which deliverDownloads()
// copies from the `posted` half that the transport writes through DownloadPosts.
struct Download::Job {
    std::string address;
    bool isImage = false;
    DownloadLimits limits;
    // Only this machine's addresses, redirects included (keepDownloadsLocal when it began).
    bool localOnly = false;
    std::atomic<bool> abandoned{false};

    struct State {
        bool done = false;
        bool cutShort = false;
        float progress = 0;
        std::string error;
        std::string text;
        DecodedImage image;
    };
    State shown;         // main thread only
    State posted;        // under the posts' mutex
    bool queued = false; // in the posts' list of updates to deliver (under its mutex)
};

// What transports report, from any thread, until the main thread delivers it.
class DownloadPosts {
  public:
    // The job ended: arrived (and decoded), or failed. Nothing is posted of an abandoned job.
    void finish(const std::shared_ptr<Download::Job>& job, Download::Job::State done);
    // How far it has come, 0..1.
    void progress(const std::shared_ptr<Download::Job>& job, float fraction);
    // On the main thread: what was posted reaches the handles.
    void deliver();

  private:
    void queue(const std::shared_ptr<Download::Job>& job); // under mutex_
    std::mutex mutex_;
    std::vector<std::shared_ptr<Download::Job>> updated_;
};

class DownloadTransport {
  public:
    virtual ~DownloadTransport() = default;
    // Why nothing can be fetched at all (no libcurl); empty when downloads can start.
    virtual std::string problem() = 0;
    // Fetches the job's address, already checked (and every redirect checked again with
    // checkWebAddress and the job's localOnly), within its limits; reports to the posts.
    virtual void start(std::shared_ptr<Download::Job> job) = 0;
    // The handle went (job.abandoned is set): the transfer ends soon, reporting nothing.
    virtual void abandon(Download::Job& job) = 0;
    // Downloads started and not yet ended.
    virtual size_t inFlight() const = 0;
};

using DownloadTransportMaker = std::function<std::unique_ptr<DownloadTransport>(DownloadPosts& posts)>;

// The transport the next download makes (the desktop's libcurl one unless told); the one before
// goes. Refused, changing nothing, while downloads are under way on it.
Status useDownloadTransport(DownloadTransportMaker make);

} // namespace rr
