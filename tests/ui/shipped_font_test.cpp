// The game's own font: what the interface draws with where the system has no font (or no
// fontconfig), read through the run's assets; and fonts from a backend's own finder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/app/data_folder.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui.h"
#include "support/memory_assets.h"

using namespace rr;
namespace fs = std::filesystem;

namespace {

// fontconfig with a configuration of no font folders at all: a system without fonts.
const FontOptions kNoSystemFonts{"DejaVu Sans", "<fontconfig></fontconfig>"};

// Why the system offered no font: its fontconfig had none, or the build asks no fontconfig.
std::string noSystemFont() {
    return searchesSystemFonts()
               ? "fontconfig offers no scalable font that FreeType can open (asked for \"DejaVu Sans\")"
               : "this build has no fontconfig to find the system's fonts";
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's own face as a phone's package would hand it over.
FontFile packageFont(bool bold) {
    FontFile f;
    f.bytes = std::make_shared<const std::string>(
        readFile(fs::path(ROADROT_ASSETS_DIR) / (bold ? kShippedFontBold : kShippedFontRegular)));
    f.family = "DejaVu Sans";
    f.source = bold ? "package:bold" : "package:regular";
    f.bold = bold;
    return f;
}

class ShippedFontTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Ui::shutdown();
        Assets::setCurrent(nullptr);
    }
    Engine engine;
};

TEST_F(ShippedFontTest, WithoutSystemFontsTheInterfaceDrawsWithTheGamesOwnFont) {
    DataFolder data({fs::path(ROADROT_SCENES_DIR), fs::path(ROADROT_ASSETS_DIR)});
    Assets::setCurrent(&data);
    LogCapture log;
    Status loaded = Ui::init(kNoSystemFonts);
    ASSERT_TRUE(loaded) << loaded.error();
    FontLibrary* fonts = FontLibrary::current();
    ASSERT_NE(fonts, nullptr);
    ASSERT_EQ(log.lines().size(), 1u) << "one line says so, for both faces";
    EXPECT_EQ(log.lines()[0], "no font from the system (no font: " + noSystemFont() +
                                  "): using the game's own \"DejaVu Sans\" (fonts/DejaVuSans.ttf)");
    EXPECT_EQ(fonts->regular().file(), kShippedFontRegular);
    EXPECT_EQ(fonts->bold().file(), kShippedFontBold);
    EXPECT_EQ(fonts->regular().family(), "DejaVu Sans");
    EXPECT_GT(fonts->bold().glyph('M').advance, fonts->regular().glyph('M').advance) << "bold is wider";
    TextLayout l = layoutText(fonts->regular(), "ROAD ROT", 40, Rect{0, 0, 600, 100}, TextAlignment::left,
                              TextVerticalAlignment::top);
    EXPECT_EQ(l.glyphs.size(), 7u) << "every letter placed";
    EXPECT_GT(fonts->regular().glyph('R').width, 0) << "and drawn into the atlas";
}

// What a phone does: the font's bytes come from the package, and a missing bold face is the regular
// one emboldened.
TEST_F(ShippedFontTest, TheGamesOwnFontIsReadThroughTheAssetsAndBoldCanBeSynthesised) {
    MemoryAssets memory;
    memory.files[kShippedFontRegular] = readFile(fs::path(ROADROT_ASSETS_DIR) / kShippedFontRegular);
    Assets::setCurrent(&memory);
    Status loaded = Ui::init(kNoSystemFonts);
    ASSERT_TRUE(loaded) << loaded.error();
    FontLibrary* fonts = FontLibrary::current();
    EXPECT_EQ(fonts->regular().file(), kShippedFontRegular);
    EXPECT_EQ(fonts->bold().file(), kShippedFontRegular);
    EXPECT_GT(fonts->bold().glyph('M').advance, fonts->regular().glyph('M').advance) << "emboldened";
    EXPECT_NE(std::find(memory.reads.begin(), memory.reads.end(), kShippedFontBold), memory.reads.end());
}

TEST_F(ShippedFontTest, NoFontAnywhereIsAClearError) {
    MemoryAssets memory;
    Assets::setCurrent(&memory);
    Status none = Ui::init(kNoSystemFonts);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.error(), "no font: " + noSystemFont() +
                                "; nor the game's own: fonts/DejaVuSans.ttf is not in the package");
    EXPECT_FALSE(Ui::initialized());
    MemoryAssets broken;
    broken.files[kShippedFontRegular] = "not a font";
    Assets::setCurrent(&broken);
    Status unreadable = Ui::init(kNoSystemFonts);
    EXPECT_FALSE(unreadable);
    EXPECT_NE(unreadable.error().find("fonts/DejaVuSans.ttf is no font FreeType can open"), std::string::npos)
        << unreadable.error();
}

// The run's fonts are whatever its backend's finder gives: bytes held in memory, kept alive by the
// face that reads them.
TEST_F(ShippedFontTest, TheInterfaceTakesItsFontsFromTheBackendsFinder) {
    MemoryAssets memory;
    std::vector<std::pair<std::string, bool>> asked;
    memory.fonts = [&](const std::string& family, bool bold) {
        asked.emplace_back(family, bold);
        return packageFont(bold);
    };
    Assets::setCurrent(&memory);
    LogCapture log;
    Status loaded = Ui::init();
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(asked,
              (std::vector<std::pair<std::string, bool>>{{"DejaVu Sans", false}, {"DejaVu Sans", true}}));
    EXPECT_EQ(FontLibrary::current()->regular().file(), "package:regular");
    EXPECT_EQ(FontLibrary::current()->bold().file(), "package:bold");
    EXPECT_TRUE(log.lines().empty());
    // The finder's copies are gone; the faces still draw from the bytes they keep.
    memory.fonts = nullptr;
    EXPECT_GT(FontLibrary::current()->regular().glyph(U'\u00e9').width, 0);
}

// Loaded ahead on a thread, the fonts are the same as init() would load, from the same finder; the
// line their load logs is written when init() takes them, not on the thread meanwhile.
TEST_F(ShippedFontTest, FontsLoadedAheadAreTakenOverByInitWithTheirLogLine) {
    MemoryAssets memory;
    std::atomic<int> asked{0};
    memory.fonts = [&](const std::string&, bool bold) {
        ++asked;
        FontFile f = packageFont(bold);
        f.otherFamily = true; // says so in one line
        return f;
    };
    Assets::setCurrent(&memory);
    LogCapture log;
    Ui::loadFontsAhead();
    EXPECT_FALSE(Ui::initialized());
    EXPECT_EQ(FontLibrary::current(), nullptr) << "nothing changes for the main thread until init()";
    // The thread's line waits for init(), however long the main thread takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(log.lines().empty());
    Status loaded = Ui::init();
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(asked, 2) << "loaded once, ahead";
    ASSERT_NE(FontLibrary::current(), nullptr);
    EXPECT_EQ(FontLibrary::current()->regular().file(), "package:regular");
    EXPECT_EQ(FontLibrary::current()->bold().file(), "package:bold");
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "font \"DejaVu Sans\" not found: using \"DejaVu Sans\" (package:regular)"});
    EXPECT_GT(FontLibrary::current()->regular().glyph('M').width, 0);
}

// The fonts loaded ahead and those a run asks for with other options can load on two threads at
// once; each library still has a serial no other has, or a glyph cache would take one's places
// for the other's.
TEST_F(ShippedFontTest, LibrariesLoadedOnThreadsAtOnceEachHaveASerialOfTheirOwn) {
    constexpr int kThreads = 4;
    std::vector<std::unique_ptr<FontLibrary>> libraries(kThreads);
    std::vector<std::string> errors(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            Result<std::unique_ptr<FontLibrary>> loaded = FontLibrary::load(
                "DejaVu Sans", [](const std::string&, bool bold) { return packageFont(bold); });
            if (loaded)
                libraries[i] = std::move(*loaded);
            else
                errors[i] = loaded.error();
        });
    for (std::thread& t : threads)
        t.join();
    std::set<uint64_t> serials;
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_NE(libraries[i], nullptr) << errors[i];
        serials.insert(libraries[i]->serial());
    }
    EXPECT_EQ(serials.size(), static_cast<size_t>(kThreads));
}

// A run that ends before init() (no window after all) waits for the thread before its assets go.
TEST_F(ShippedFontTest, FontsLoadedAheadAndNeverTakenAreDroppedSafely) {
    auto memory = std::make_unique<MemoryAssets>();
    memory->fonts = [](const std::string&, bool bold) {
        FontFile f;
        f.bytes = std::make_shared<const std::string>(
            readFile(fs::path(ROADROT_ASSETS_DIR) / (bold ? kShippedFontBold : kShippedFontRegular)));
        f.source = "package";
        f.bold = bold;
        return f;
    };
    Assets::setCurrent(memory.get());
    Ui::loadFontsAhead();
    Ui::dropFontsAhead();
    Assets::setCurrent(nullptr);
    memory.reset();
    EXPECT_FALSE(Ui::initialized());
}

} // namespace
