// The seam under the downloads: a platform's own transport carries the bytes, the game's checks
// stay in front of it, and its results reach the handles only when the main loop delivers them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/curl_transport.h"
#include "platform/net/download.h"
#include "platform/net/download_transport.h"

using namespace rr;

namespace {

// What the transport was handed. It answers every address with its own text at once, as a
// browser's fetch would from its callback, or holds it while told to.
struct Fetched {
    std::vector<std::string> addresses;
    std::vector<std::shared_ptr<Download::Job>> held;
    bool hold = false;
    std::string problem;
};

class EchoTransport : public DownloadTransport {
  public:
    EchoTransport(DownloadPosts& posts, Fetched& seen) : posts_(posts), seen_(seen) {}
    std::string problem() override { return seen_.problem; }
    void start(std::shared_ptr<Download::Job> job) override {
        seen_.addresses.push_back(job->address);
        posts_.progress(job, 0.5f);
        if (seen_.hold) return seen_.held.push_back(std::move(job));
        answer(job);
    }
    void abandon(Download::Job&) override {}
    size_t inFlight() const override { return seen_.held.size(); }
    void answer(const std::shared_ptr<Download::Job>& job) {
        Download::Job::State done;
        done.done = true;
        done.progress = 1;
        done.text = "fetched " + job->address;
        posts_.finish(job, std::move(done));
    }

  private:
    DownloadPosts& posts_;
    Fetched& seen_;
};

class DownloadTransportSeam : public ::testing::Test {
  protected:
    void SetUp() override {
        // Downloads earlier tests let go of end on the worker's next turns.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (downloadsInFlight() > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Status taken = useDownloadTransport([this](DownloadPosts& posts) {
            auto t = std::make_unique<EchoTransport>(posts, seen);
            echo = t.get();
            return t;
        });
        ASSERT_TRUE(taken) << taken.error();
    }
    void TearDown() override {
        seen.held.clear();
        EXPECT_TRUE(useDownloadTransport(makeCurlTransport)) << "the desktop's transport back";
    }
    Engine engine;
    Fetched seen;
    EchoTransport* echo = nullptr;
};

TEST_F(DownloadTransportSeam, APlatformsTransportCarriesOnlyTheCheckedAddresses) {
    Download refused = Download::text("file:///etc/passwd");
    Download feed = Download::text("http://127.0.0.1:9/feed.xml");
    EXPECT_FALSE(feed.isDone()) << "nothing reaches a handle before the main loop delivers it";
    deliverDownloads();
    ASSERT_TRUE(feed.isDone());
    EXPECT_EQ(feed.error(), "");
    EXPECT_EQ(feed.text(), "fetched http://127.0.0.1:9/feed.xml");
    EXPECT_EQ(feed.progress(), 1.0f);
    EXPECT_NE(refused.error(), "");
    EXPECT_EQ(seen.addresses, std::vector<std::string>{"http://127.0.0.1:9/feed.xml"})
        << "the transport never sees what the game refuses";
}

TEST_F(DownloadTransportSeam, WhileDownloadsAreUnderWayTheTransportStays) {
    seen.hold = true;
    Download feed = Download::text("http://127.0.0.1:9/feed.xml");
    deliverDownloads();
    EXPECT_FALSE(feed.isDone());
    EXPECT_EQ(feed.progress(), 0.5f) << "its progress arrives as it comes";
    EXPECT_EQ(downloadsInFlight(), 1u);
    Status other = useDownloadTransport(makeCurlTransport);
    EXPECT_EQ(other.error(), "downloads are under way on the transport they began on");
    echo->answer(seen.held.front());
    seen.held.clear();
    deliverDownloads();
    EXPECT_EQ(feed.text(), "fetched http://127.0.0.1:9/feed.xml");
}

TEST_F(DownloadTransportSeam, ATransportThatCannotFetchFailsEachDownloadAtOnce) {
    seen.problem = "no fetch here";
    Download feed = Download::text("http://127.0.0.1:9/feed.xml");
    EXPECT_TRUE(feed.isDone());
    EXPECT_EQ(feed.error(), "no fetch here");
    EXPECT_TRUE(seen.addresses.empty());
}

} // namespace
