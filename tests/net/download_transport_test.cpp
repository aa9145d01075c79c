// The seam under the downloads: a platform's own transport carries the bytes, the game's checks
// stay in front of it and its results reach the handles only when the main loop delivers them. The
// transport is the program's, made by its first download, so each case runs in a child of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/download.h"
#include "platform/net/download_transport.h"
#include "support/process.h"

using namespace rr;

namespace {

// A transport that answers every address with its own text, at once, as a browser's fetch would
// from its callback.
struct Fetched {
    std::vector<std::string> addresses;
};

class EchoTransport : public DownloadTransport {
  public:
    EchoTransport(DownloadPosts& posts, Fetched& seen, std::string problem)
        : posts_(posts), seen_(seen), problem_(std::move(problem)) {}
    std::string problem() override { return problem_; }
    void start(std::shared_ptr<Download::Job> job) override {
        seen_.addresses.push_back(job->address);
        posts_.progress(job, 0.5f);
        Download::Job::State done;
        done.done = true;
        done.progress = 1;
        done.text = "fetched " + job->address;
        posts_.finish(job, std::move(done));
    }
    void abandon(Download::Job&) override {}
    size_t inFlight() const override { return 0; }

  private:
    DownloadPosts& posts_;
    Fetched& seen_;
    std::string problem_;
};

Status useEcho(Fetched& seen, std::string problem = {}) {
    return useDownloadTransport([&seen, problem](DownloadPosts& posts) {
        return std::make_unique<EchoTransport>(posts, seen, problem);
    });
}

TEST(DownloadTransportSeam, APlatformsTransportCarriesTheCheckedAddresses) {
    auto result = inChild(
        [] {
            Engine engine;
            Fetched seen;
            if (!useEcho(seen)) return std::string("the transport was refused before any download");
            Download refused = Download::text("file:///etc/passwd");
            Download feed = Download::text("http://127.0.0.1:9/feed.xml");
            if (feed.isDone()) return std::string("done before the main loop delivered it");
            deliverDownloads();
            if (!feed.isDone() || !feed.error().empty() ||
                feed.text() != "fetched http://127.0.0.1:9/feed.xml")
                return "delivered as \"" + feed.text() + "\" (" + feed.error() + ")";
            if (feed.progress() != 1) return std::string("not whole");
            if (refused.error().empty()) return std::string("a refused address went through");
            if (seen.addresses != std::vector<std::string>{"http://127.0.0.1:9/feed.xml"})
                return std::string("the transport saw what the game refuses");
            Status again = useEcho(seen);
            if (again) return std::string("the transport changed once downloads had begun");
            return again.error();
        },
        20);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "downloads have begun on another transport");
}

TEST(DownloadTransportSeam, ATransportThatCannotFetchFailsEachDownloadAtOnce) {
    auto result = inChild(
        [] {
            Engine engine;
            Fetched seen;
            if (!useEcho(seen, "no fetch here")) return std::string("refused");
            Download feed = Download::text("http://127.0.0.1:9/feed.xml");
            if (!feed.isDone()) return std::string("still waiting");
            if (!seen.addresses.empty()) return std::string("started anyway");
            return feed.error();
        },
        20);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "no fetch here");
}

} // namespace
