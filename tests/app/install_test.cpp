// The game as a player's system installs it: `cmake --install` into a prefix of its own, the
// installed binary run from there, and the desktop's launcher and catalogue entry checked with the
// freedesktop tools.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/process.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppId = "com.roadrotgames.roadrot";

class Installed : public ::testing::Test {
  protected:
    // One install for the whole suite: it copies the scenes, which takes a moment.
    static void SetUpTestSuite() {
        top = fs::temp_directory_path() / ("roadrot-install-" + std::to_string(::getpid()));
        fs::remove_all(top);
        fs::create_directories(top / "data");
        prefix = top / "prefix";
        installed = runProgram(ROADROT_CMAKE, {"--install", ROADROT_BUILD_DIR, "--prefix", prefix.string()});
    }
    static void TearDownTestSuite() { fs::remove_all(top); }
    void SetUp() override { ASSERT_EQ(installed.status, 0) << installed.output; }

    // Runs the installed binary from a folder outside both the prefix and the checkout.
    static ProcessResult play(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", (top / "data").string()});
        return runProgram((prefix / "bin" / "roadrot").string(), args);
    }

    static fs::path top, prefix;
    static ProcessResult installed;
};
fs::path Installed::top, Installed::prefix;
ProcessResult Installed::installed;

std::string read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Installed, PutsTheBinaryTheScenesTheLauncherTheIconAndTheCatalogueEntryUnderThePrefix) {
    const std::string id = kAppId;
    for (const fs::path& p : {fs::path("bin/roadrot"), fs::path("share/road-rot/scenes/build.json"),
                              fs::path("share/road-rot/scenes/GamePlay.json"),
                              fs::path("share/road-rot/scenes/templates/vehicles.json"),
                              fs::path("share/applications/" + id + ".desktop"),
                              fs::path("share/icons/hicolor/256x256/apps/" + id + ".png"),
                              fs::path("share/metainfo/" + id + ".metainfo.xml")})
        EXPECT_TRUE(fs::is_regular_file(prefix / p)) << p;
    // A PNG of 256 by 256 pixels with opacity, as the icon theme's folder says.
    std::string png = read(prefix / ("share/icons/hicolor/256x256/apps/" + id + ".png"));
    ASSERT_GE(png.size(), 26u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return static_cast<uint32_t>(
            static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
            static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 256u);
    EXPECT_EQ(be32(20), 256u);
    EXPECT_EQ(png[25], 6) << "RGBA";
}

// A system without fonts still shows the interface: the game's own font goes with it, beside the
// scenes where the installed binary looks for it, with the licence that lets it go along.
TEST_F(Installed, PutsTheGamesOwnFontAndItsLicenceBesideTheScenes) {
    const fs::path fonts = prefix / "share/road-rot/assets/fonts";
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        EXPECT_TRUE(fs::is_regular_file(fonts / file)) << file;
        EXPECT_EQ(read(fonts / file), read(fs::path(ROADROT_ASSETS_DIR) / "fonts" / file)) << file;
    }
    EXPECT_NE(read(fonts / "LICENSE").find("Bitstream Vera"), std::string::npos);
}

TEST_F(Installed, TheInstalledBinaryPrintsItsVersion) {
    ProcessResult r = play({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "Road Rot " ROADROT_PROJECT_VERSION "\n");
}

TEST_F(Installed, TheInstalledBinaryPlaysTheDrivingSceneHeadless) {
    fs::path dump = top / "run.json";
    ProcessResult r = play({"--headless", "--frames", "10", "--scene", "GamePlay", "--dump", dump.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(read(dump).find("\"scene\": \"GamePlay\""), std::string::npos) << read(dump).substr(0, 200);
}

// A scene that exists only under the prefix: the installed game reads its own scenes, not the
// checkout it was built from.
TEST_F(Installed, TheInstalledBinaryReadsTheScenesUnderItsPrefix) {
    fs::path scenes = prefix / "share/road-rot/scenes";
    fs::copy_file(scenes / "PrivacyGate.json", scenes / "OnlyInstalled.json",
                  fs::copy_options::overwrite_existing);
    fs::path dump = top / "only.json";
    ProcessResult r =
        play({"--headless", "--frames", "3", "--scene", "OnlyInstalled", "--dump", dump.string()});
    fs::remove(scenes / "OnlyInstalled.json");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(read(dump).find("\"scene\": \"OnlyInstalled\""), std::string::npos);
}

struct Validator {
    const char* label;
    std::string program;
    std::vector<std::string> args;
    std::string file;
};

TEST_F(Installed, TheLauncherAndTheCatalogueEntryValidate) {
    const std::string id = kAppId;
    const Validator validators[] = {
        {"desktop-file-validate", "desktop-file-validate", {}, "share/applications/" + id + ".desktop"},
        // --no-net: nothing is looked up on the web, so the check is the same offline.
        {"appstreamcli", "appstreamcli", {"validate", "--no-net"}, "share/metainfo/" + id + ".metainfo.xml"},
    };
    for (const Validator& v : validators) {
        std::vector<std::string> args = v.args;
        args.push_back((prefix / v.file).string());
        ProcessResult r = runProgram(v.program, args);
        ASSERT_NE(r.status, 127) << v.label << " is missing: tools/install-deps installs it";
        EXPECT_EQ(r.status, 0) << v.label << ":\n" << r.output;
    }
}

} // namespace
