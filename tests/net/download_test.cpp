// Downloads against a real web server on 127.0.0.1: what arrives whole, every way a server or a
// file can go wrong, and a handle that goes before its download ends.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "net/net_fixtures.h"
#include "platform/core/log.h"
#include "platform/net/curl_library.h"
#include "platform/net/download.h"
#include "support/http_server.h"
#include "support/temp_folder.h"

using namespace rr;
using namespace std::chrono_literals;

namespace {

// A port on which nothing listens: bound once to learn a free one, then closed.
int closedPort() {
    // The zeroed address leaves the port at 0, which asks the kernel to pick any free one when
    // bind runs.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    // The chosen port is known only after bind, so it is read back from the socket. It comes in
    // network byte order, hence ntohs before it goes into an address as decimal digits.
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

class Downloads : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing server shows up as
    // this one message and not as a string of failed downloads.
    void SetUp() override { ASSERT_TRUE(server.running()) << "python3 could not start the test server"; }
    // Short limits, so that a hanging or dripping server ends the test in about a second.
    static DownloadLimits quick(DownloadLimits l) {
        // Only the two time limits change; the byte cap and the rest stay as the caller's kind of
        // download has them. The 1500 here is the number the time-out rows of the failure table
        // expect in their error text.
        l.connectTimeoutMs = 1000;
        l.totalTimeoutMs = 1500;
        return l;
    }
    // The folder is declared first because the server is built on a path inside it. Members go in
    // reverse order, so the server is gone before its folder is.
    TempFolder folder{"download"};
    TestHttpServer server{folder.path() / "www"};
};

TEST_F(Downloads, ATextDocumentArrivesWholeOnTheMainThreadsTurn) {
    std::string feed = "<games><count id=\"3\"/></games>";
    server.serve("feed.xml", feed);
    Download d = Download::text(server.url("feed.xml"));
    EXPECT_EQ(d.progress(), 0.0f);
    // Nothing changes for the game between its frames' deliveries, however long the worker took.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(d.isDone());
    ASSERT_TRUE(nettest::waitFor(d));
    EXPECT_EQ(d.error(), "");
    EXPECT_EQ(d.text(), feed);
    EXPECT_EQ(d.progress(), 1.0f);
}

TEST_F(Downloads, PngAndJpegImagesAreDecodedToPixels) {
    server.serve("icon.png", nettest::pngFile(3, 2, {10, 200, 30, 255}));
    server.serve("icon.jpg", nettest::jpegFile(8, 5, 128));
    Download png = Download::image(server.url("icon.png"));
    Download jpg = Download::image(server.url("icon.jpg"));
    ASSERT_TRUE(nettest::waitFor(png));
    ASSERT_TRUE(nettest::waitFor(jpg));
    ASSERT_EQ(png.error(), "");
    EXPECT_EQ(png.image().width, 3);
    EXPECT_EQ(png.image().height, 2);
    // Four bytes a pixel, so 3 x 2 pixels make 24 bytes. The check is fatal because the next line
    // indexes into the buffer, where byte 1 is the green of the first pixel.
    ASSERT_EQ(png.image().rgba.size(), 3u * 2 * 4);
    EXPECT_EQ(png.image().rgba[1], 200);
    ASSERT_EQ(jpg.error(), "");
    EXPECT_EQ(jpg.image().width, 8);
    EXPECT_EQ(jpg.image().height, 5);
    // JPEG is lossy, so a grey of 128 may come back as anything from 125 to 131. It also carries
    // no alpha, which the decoder has to fill in as 255.
    EXPECT_NEAR(jpg.image().rgba[0], 128, 3);
    EXPECT_EQ(jpg.image().rgba[3], 255);
    EXPECT_EQ(png.progress(), 1.0f);
}

TEST_F(Downloads, AFewRedirectsToAcceptedAddressesAreFollowed) {
    server.serve("feed.xml", "<games/>");
    // Two hops: the outer redirect leads to a full address, which is itself a redirect to a bare
    // path. That stays within the 3 redirects after which a download gives up.
    std::string twice = server.url("redirect?to=" + server.url("redirect?to=/feed.xml"));
    Download d = Download::text(twice);
    ASSERT_TRUE(nettest::waitFor(d));
    EXPECT_EQ(d.error(), "");
    EXPECT_EQ(d.text(), "<games/>");
}

TEST_F(Downloads, EveryWayAServerCanFailIsAnErrorTextAndNeverAResult) {
    struct Case {
        std::string path;
        bool image;
        std::string error;
        bool cutShort; // the answer stopped part-way (not wrong as far as it went)
    };
    server.serve("notes.txt", "just words");
    std::string png = nettest::pngFile(40, 40);
    std::string jpg = nettest::jpegFile(40, 40);
    // Half a file still begins with its format's signature, so it is recognised as a PNG or JPEG
    // and fails as damaged. The transfer itself was complete, which is why these rows expect
    // cutShort to be false.
    server.serve("cut.png", png.substr(0, png.size() / 2));
    server.serve("cut.jpg", jpg.substr(0, jpg.size() / 2));
    // At four bytes a pixel the claimed size would need 40,000,000,000 bytes, so the refusal has
    // to come from the header's numbers, before any pixels are decoded.
    server.serve("vast.png", nettest::pngHeaderClaiming(100000, 100000));
    // One side over the limit of 2048 is enough: 2100 is refused although the other side is only
    // 8.
    server.serve("wide.jpg", nettest::jpegFile(2100, 8));
    server.serve("empty.png", "");
    std::string down = "http://127.0.0.1:" + std::to_string(closedPort()) + "/feed.xml";
    // The error column is a part of the expected text, not the whole. "hang" and "slow" end with
    // the same time-out message, and only cutShort tells them apart.
    const Case cases[] = {
        {"status/404", false, "the server answered 404", false},
        {"status/500", false, "the server answered 500", false},
        {"missing.xml", false, "the server answered 404", false},
        {"loop", false, "more than 3 redirects", false},
        {"redirect?to=file:///etc/passwd", false,
         "redirected to a refused address (not an http or https address)", false},
        {"redirect?to=ftp://127.0.0.1/feed.xml", false, "redirected to a refused address", false},
        {"redirect?to=http://127.0.0.1/a%20b", false, "redirected to a refused address (it contains a space)",
         false},
        {"cut", false, "partial", true},
        {"huge", false, "larger than 256 KiB", false},
        {"huge-announced", false, "larger than 256 KiB", false},
        {"hang", false, "timed out after 1500 ms", false},
        {"slow", false, "timed out after 1500 ms", true},
        {down, false, "connect", false},
        {"notes.txt", true, "the file is not a PNG or JPEG image", false},
        {"empty.png", true, "the image file is empty", false},
        {"cut.png", true, "the PNG file is damaged", false},
        {"cut.jpg", true, "the JPEG file is damaged", false},
        {"vast.png", true, "the image is 100000 x 100000 pixels, more than 2048 on a side", false},
        {"wide.jpg", true, "the image is 2100 x 8 pixels", false},
        {"status/404", true, "the server answered 404", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The address on the closed port is already complete and is used as it stands; the other
        // rows are paths on the test server. A redirect row starts with "redirect", so the address
        // inside it does not matter here.
        std::string address = c.path.starts_with("http") ? c.path : server.url(c.path);
        auto began = std::chrono::steady_clock::now();
        Download d = c.image ? Download::image(address, quick(Download::imageLimits()))
                             : Download::text(address, quick(Download::textLimits()));
        ASSERT_TRUE(nettest::waitFor(d, 10s));
        EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
        EXPECT_NE(d.error().find(c.error), std::string::npos) << d.error();
        EXPECT_EQ(d.cutShort(), c.cutShort) << d.error();
        // Progress stays below 1 even when every byte came, as with notes.txt, because 1 is kept
        // for a usable result.
        EXPECT_LT(d.progress(), 1.0f);
        EXPECT_EQ(d.text(), "");
        EXPECT_TRUE(d.image().rgba.empty());
    }
}

TEST_F(Downloads, AnImageBeyondItsByteCapIsRefused) {
    server.serve("big.png", nettest::pngFile(64, 64));
    DownloadLimits small = Download::imageLimits();
    // Only the cap is lowered, to less than the 64 x 64 PNG takes. The message gives the limit in
    // bytes here, while the 262144 bytes of the text cap read as 256 KiB.
    small.maxBytes = 100;
    Download d = Download::image(server.url("big.png"), small);
    ASSERT_TRUE(nettest::waitFor(d));
    EXPECT_EQ(d.error(), "larger than 100 bytes");
}

TEST_F(Downloads, AnAddressTheGameWouldNotOpenIsRefusedBeforeAnyRequest) {
    const std::string refused[] = {"",
                                   "file:///etc/passwd",
                                   "ftp://127.0.0.1/feed.xml",
                                   "http://127.0.0.1/a b",
                                   "http://127.0.0.1/\"feed\".xml",
                                   "javascript:alert(1)",
                                   "http:///feed.xml"};
    for (const std::string& address : refused) {
        SCOPED_TRACE(address);
        Download d = Download::text(address);
        EXPECT_TRUE(d.isDone()); // at once: nothing to wait for
        EXPECT_TRUE(d.error().starts_with("refused")) << d.error();
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Downloads, AHandleThatGoesAbandonsItsTransfer) {
    {
        Download hanging = Download::text(server.url("hang"));
        Download dripping = Download::text(server.url("slow"));
        auto until = std::chrono::steady_clock::now() + 5s;
        // Both requests must have reached the server first, or the test could drop handles whose
        // transfers had not yet begun.
        while (server.requests().size() < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(10ms);
        EXPECT_EQ(downloadsInFlight(), 2u);
    }
    auto until = std::chrono::steady_clock::now() + 2s;
    // The count falls a little after the handles are gone, so it is polled. Nothing is delivered
    // in this loop: an abandoned transfer has to end without the main thread's turn.
    while (downloadsInFlight() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(downloadsInFlight(), 0u);
}

// Whether libcurl is mapped into this process now.
bool curlIsLoaded() {
    // On Linux this lists each file mapped into the process, shared libraries included, by path.
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libcurl") != std::string::npos;
}

TEST(CurlLibrary, EachFunctionIsFoundInTheLibraryTheGameWasBuiltAgainst) {
    Result<CurlLibrary> lib = loadCurlLibrary(kCurlLibraryFile);
    ASSERT_TRUE(lib) << lib.error();
    EXPECT_NE(lib->easy_setopt, nullptr);
    EXPECT_NE(lib->multi_poll, nullptr);
}

TEST(CurlLibrary, AMissingLibraryOrOneWithoutTheFunctionsIsAProblemNotACrash) {
    // The first file does not exist, so the problem must name it. The second is the maths library,
    // which loads but lacks curl's functions, so the problem must name the missing one.
    const struct {
        const char* file;
        const char* problem;
    } cases[] = {
        {"libroadrot-no-such-curl.so.4", "libroadrot-no-such-curl.so.4"},
        {"libm.so.6", "it has no curl_global_init"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Result<CurlLibrary> lib = loadCurlLibrary(c.file);
        EXPECT_FALSE(lib);
        EXPECT_NE(lib.error().find(c.problem), std::string::npos) << lib.error();
    }
}

// These run in a fresh copy of the test program: which libcurl a process loads is settled by its
// first download. The copy ends by _Exit, which runs no destructor, so its work is a function whose
// folder and server are gone before the code it returns is the copy's exit code.
int firstDownloadLoadsCurl() {
    // Each step that fails has its own exit code, which the parent test reports; 3 means the copy
    // had libcurl before any download.
    if (curlIsLoaded()) return 3;
    TempFolder folder{"download-loads"};
    TestHttpServer server{folder.path() / "www"};
    server.serve("feed.xml", "<games/>");
    Download d = Download::text(server.url("feed.xml"));
    // Checked before any waiting, so the load has to happen inside the call that starts the
    // download.
    if (!curlIsLoaded()) return 4;
    if (!nettest::waitFor(d) || d.text() != "<games/>") return 5;
    return 0;
}

TEST(CurlLibrary, ItIsLoadedByTheFirstDownloadNotAtStart) {
    // The "threadsafe" style runs the program anew. A plain fork would inherit a libcurl that
    // earlier tests had loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(firstDownloadLoadsCurl()), ::testing::ExitedWithCode(0), "");
}

int downloadsWithoutCurl() {
    LogCapture log;
    // This has to come before the copy's first download, which settles the library for good.
    useCurlLibraryFile("libroadrot-no-such-curl.so.4");
    TempFolder folder{"download-without"};
    TestHttpServer server{folder.path() / "www"};
    server.serve("feed.xml", "<games/>");
    // One text and one image download, so both kinds give the reason and the second shows that the
    // log line is not repeated.
    for (int i = 0; i < 2; ++i) {
        Download d =
            i == 0 ? Download::text(server.url("feed.xml")) : Download::image(server.url("feed.xml"));
        if (!d.isDone()) return 3; // at once: nothing to wait for
        // Zero means the error begins with this text; a find that fails gives npos and also counts
        // as wrong.
        if (d.error().find("no download without libcurl (") != 0) return 4;
        if (d.progress() != 0.0f || !d.text().empty()) return 5;
    }
    // A refused address is still refused for its own reason.
    if (Download::text("file:///etc/passwd").error().find("refused") != 0) return 6;
    int lines = 0;
    for (const std::string& l : log.lines())
        lines += l.starts_with("libcurl could not be loaded (") && l.ends_with("): downloads fail");
    if (lines != 1) return 7;
    if (!server.requests().empty()) return 8;
    return 0;
}

TEST(CurlLibrary, WithoutItEachDownloadFailsWithTheReasonAndTheLogSaysSoOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(downloadsWithoutCurl()), ::testing::ExitedWithCode(0), "");
}

TEST(DownloadHandle, AHandleThatStartedNothingIsDoneAndEmpty) {
    Download d;
    // isDone alone cannot tell an unused handle from a finished download; started can. Being done
    // means that code waiting on such a handle does not wait forever.
    EXPECT_FALSE(d.started());
    EXPECT_TRUE(d.isDone());
    EXPECT_EQ(d.error(), "");
    EXPECT_EQ(d.progress(), 0.0f);
}

} // namespace
