// Widget data: the fill amount held to 0..1 however it is written, UI texture names checked at
// load, and raw pixels refused when they do not fit their size.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <unistd.h>

#include "platform/core/log.h"
#include "platform/scene/scene_data.h"
#include "support/temp_folder.h"
#include "ui/ui_fixture.h"

using namespace rr;
namespace fs = std::filesystem;

namespace {

// Checks that widget data is held to its rules both when code writes it and when a scene file
// brings it in. The SceneFile tests write JSON into a temporary folder, load it into a fresh Scene
// and look at the components or the joined errors; the folder lasts for one test. The UiTest tests
// work straight on widgets of the fixture's scene or on the pixels makeUiTexture returns.
class SceneFile : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        dir = testTempPath("rr-ui");
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        UiTest::TearDown();
    }
    SceneLoadResult load(const std::string& text, Scene& into) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded below. A second load in the same test overwrites the first
        // text.
        std::ofstream(dir / "Ui.json") << text;
        return loadSceneFile(into, dir / "Ui.json");
    }
    static std::string joined(const SceneLoadResult& r) {
        std::string s;
        for (const auto& e : r.errors)
            s += e + "\n";
        return s;
    }
    fs::path dir;
};

TEST_F(UiTest, FillAmountIsClampedOnEveryWrite) {
    auto* image = widget("Gauge", {0, 0, 0}, {10, 10, 0})->addComponent<Image>();
    // Pairs of the value written and the value kept. NaN needs its own rule, as every ordered
    // comparison with it is false and a plain clamp would let it through; it becomes 0.
    const std::pair<float, float> writes[] = {{0.25f, 0.25f},
                                              {1.5f, 1.0f},
                                              {-0.5f, 0.0f},
                                              {1.0f, 1.0f},
                                              {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                              {std::numeric_limits<float>::infinity(), 1.0f}};
    for (auto [written, kept] : writes) {
        image->setFillAmount(written);
        // Exact equality is fine, since these results are exact floats; a NaN that was kept would
        // fail, as it equals nothing.
        EXPECT_EQ(image->fillAmount(), kept) << "written " << written;
    }
}

// The inactive entity shows that the limit is applied by loading itself and does not wait for the
// entity to become active.
TEST_F(SceneFile, FillAmountIsClampedAtLoadEvenOnAnInactiveEntity) {
    Scene loaded;
    auto r = load(R"({ "entities": [
        { "name": "Over", "components": [ { "type": "Image", "fillAmount": 1.75 } ] },
        { "name": "Under", "active": false, "components": [ { "type": "Image", "fillAmount": -3 } ] },
        { "name": "Inside", "components": [
            { "type": "Image", "fillAmount": 0.4, "fillMethod": "radial" } ] } ] })",
                  loaded);
    ASSERT_TRUE(r.ok()) << joined(r);
    EXPECT_EQ(loaded.find("/Over")->getComponent<Image>()->fillAmount(), 1.0f);
    EXPECT_EQ(loaded.find("/Under")->getComponent<Image>()->fillAmount(), 0.0f);
    auto* inside = loaded.find("/Inside")->getComponent<Image>();
    EXPECT_FLOAT_EQ(inside->fillAmount(), 0.4f);
    EXPECT_EQ(inside->fillMethod, Image::FillMethod::radial);
}

TEST_F(SceneFile, UnknownTextureNamesAreALoadErrorListingTheKnownOnes) {
    Scene loaded;
    auto r = load(
        R"({ "entities": [
            { "name": "I", "components": [ { "type": "Image", "texture": "roundRectt" } ] } ] })",
        loaded);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(joined(r).find("unknown UI texture \"roundRectt\" (textures: roundRect, circle, arrowLeft, "
                             "arrowRight, bar, edgeGlow, or none)"),
              std::string::npos)
        << joined(r);
    // A scene of its own, so nothing the failed load may have left behind can answer the lookup of
    // /I.
    Scene good;
    auto ok = load(
        R"({ "entities": [
            { "name": "I", "components": [ { "type": "Image", "texture": "arrowLeft" } ] } ] })",
        good);
    ASSERT_TRUE(ok.ok()) << joined(ok);
    EXPECT_EQ(good.find("/I")->getComponent<Image>()->texture.index, uiTextureIndex("arrowLeft"));
}

TEST_F(UiTest, UiTexturesAreOpaqueWhereTheirShapeIsAndClearOutside) {
    // Four bytes per pixel, rows one after another, alpha last: pixel (1, 0) has its alpha at byte
    // 7.
    auto alphaAt = [](const std::vector<uint8_t>& px, int x, int y) {
        return px[static_cast<size_t>((y * kUiTextureSize + x) * 4 + 3)];
    };
    const int mid = kUiTextureSize / 2, last = kUiTextureSize - 1;
    for (const std::string& name : uiTextureNames()) {
        std::vector<uint8_t> px = makeUiTexture(name);
        ASSERT_EQ(px.size(), static_cast<size_t>(kUiTextureSize * kUiTextureSize * 4));
        // The glow is the reverse of the other shapes, clear in the middle and solid at the rim,
        // so it is checked here and skips the checks below.
        if (name == "edgeGlow") {
            EXPECT_EQ(alphaAt(px, mid, mid), 0) << "the edge glow leaves the middle clear";
            EXPECT_GT(alphaAt(px, 0, mid), 240) << "and is solid at the rim";
            EXPECT_GT(alphaAt(px, mid, last), 240);
            // mid / 2 lies further in than mid / 4, so its alpha must be lower.
            EXPECT_LT(alphaAt(px, mid / 2, mid), alphaAt(px, mid / 4, mid)) << "fading inwards";
            continue;
        }
        EXPECT_EQ(alphaAt(px, mid, mid), 255) << name << " is solid in the middle";
        bool shaped = name == "roundRect" || name == "circle" || name == "arrowLeft" || name == "arrowRight";
        // Compares two truths, so it checks both ways: the listed shapes must leave the corner
        // fully clear, and a texture not listed, such as bar, must not.
        EXPECT_EQ(alphaAt(px, 0, 0) == 0, shaped) << name << " at its corner";
    }
    auto left = makeUiTexture("arrowLeft"), right = makeUiTexture("arrowRight");
    // Sampled eight pixels in from the edge, so the point need not touch the border. A mirrored or
    // swapped pair of arrows would fail here.
    EXPECT_EQ(alphaAt(right, last - 8, mid), 255) << "the right arrow's point is on the right";
    EXPECT_EQ(alphaAt(left, 8, mid), 255);
    EXPECT_EQ(alphaAt(left, last - 8, 8), 0);
}

TEST_F(UiTest, RawImageRefusesPixelsThatDoNotFitTheirSize) {
    auto* raw = widget("Icon", {0, 0, 0}, {10, 10, 0})->addComponent<RawImage>();
    // Two by one pixels at four bytes each need exactly the 8 bytes given.
    ASSERT_TRUE(raw->setPixels(2, 1, std::vector<uint8_t>(8, 200)));
    EXPECT_EQ(raw->pixelWidth(), 2);
    const uint64_t version = raw->pixelsVersion();
    LogCapture log;
    // Three by three pixels would need 36 bytes, and only 8 are given.
    EXPECT_FALSE(raw->setPixels(3, 3, std::vector<uint8_t>(8, 200)));
    // A refusal also drops the earlier picture, so the old pixels are not shown in place of the
    // new ones.
    EXPECT_FALSE(raw->hasPixels());
    // The version moves on a refusal too, so whoever compares versions can tell that the picture
    // has gone.
    EXPECT_NE(raw->pixelsVersion(), version);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no 3x3 RGBA picture"));
}

} // namespace
