#pragma once
// Download: one asynchronous fetch over HTTP or HTTPS of a text document or of an image, done on the
// network's own worker thread so that no frame ever waits for a server. The game sees its state
// change only on the main thread, in deliverDownloads() (the main loop calls it once a frame, before
// the TimedSequences), so a sequence can simply wait for it:
//
//     Download feed = Download::text(address);
//     WaitUntil arrived{[&feed] { return feed.isDone(); }};
//     co_await arrived;
//     if (!feed.error().empty()) ...
//
// A careful client's limits hold for every download: only addresses that checkWebAddress()
// accepts (the same check as the links the game opens), also for every redirect, at most
// kMaxRedirects of those, a connect and a total timeout, and a size cap. Destroying the handle (its
// sequence or component went) abandons the transfer at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rr {

// Pixels decoded from a downloaded image: width x height RGBA, rows from the top.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct DownloadLimits {
    size_t maxBytes = 256 * 1024;
    int maxRedirects = 3;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
};

class Download {
  public:
    static constexpr int kMaxRedirects = 3;
    // A feed or any other text document: 256 KiB at most.
    static constexpr size_t kMaxTextBytes = 256 * 1024;
    // An image file: 4 MiB at most (before decoding; image_decode.h caps the pixels).
    static constexpr size_t kMaxImageBytes = 4 * 1024 * 1024;

    static DownloadLimits textLimits();
    static DownloadLimits imageLimits();

    // Starts fetching `address` as text. A refused address gives a download that is done at once,
    // with the reason as its error.
    static Download text(const std::string& address, DownloadLimits limits = textLimits());
    // Starts fetching `address` as an image, decoded (on the worker) once it has arrived.
    static Download image(const std::string& address, DownloadLimits limits = imageLimits());

    Download();
    ~Download();
    Download(Download&&) noexcept;
    Download& operator=(Download&&) noexcept;
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    // False for a handle that started nothing (default-made or moved from).
    bool started() const { return job_ != nullptr; }
    // Finished: arrived whole, or failed. A handle that started nothing counts as done.
    bool isDone() const;
    // 0..1 of the expected bytes while it runs (0 when the size is not known); exactly 1 only when
    // it finished without error (and, for an image, decoded).
    float progress() const;
    // Why it failed, in a few words ("the server answered 404", "timed out after 15 s"); empty
    // while it runs and when it succeeded.
    const std::string& error() const;
    // Failed because the answer stopped part-way (the connection dropped, or went silent until the
    // time ran out): what came was fine as far as it went, there was just not all of it.
    bool cutShort() const;
    // The document's text (a text download that succeeded); empty otherwise.
    const std::string& text() const;
    // The decoded pixels (an image download that succeeded); empty otherwise.
    const DecodedImage& image() const;
    // The address it fetches.
    const std::string& address() const;

    struct Job;

  private:
    explicit Download(std::shared_ptr<Job> job);
    static Download begin(const std::string& address, bool isImage, DownloadLimits limits);
    std::shared_ptr<Job> job_;
};

// Hands the worker's finished downloads and progress to their handles. The main loop calls it once
// a frame; nothing else changes what a handle reports.
void deliverDownloads();

// Keeps this engine's downloads to this machine's own addresses (localhost, 127.x.x.x, [::1]),
// redirects included: any other fails at once, without a name looked up or a byte sent. The game's
// --local-network-only, and every test: a test run never reaches past the machine it runs on.
void keepDownloadsLocal(bool local);
bool downloadsKeptLocal();

// How many downloads the worker is running or has queued (tests: an abandoned one leaves).
size_t downloadsInFlight();

// The libcurl the first download loads (by default the one the game was built against). Naming
// another takes effect only before that first download (tests: a library that is not there).
void useCurlLibraryFile(std::string file);

} // namespace rr
