// The driving scene drawn in an OpenGL ES 3.0 context, as a phone has, under the same run as on a
// desktop's OpenGL 3.3 core: the same picture, across the screen and upright. Both shader headers,
// every call both renderers make and the window's ES context are in it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/render/gl_api.h"

#include "support/picture.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kEsLine = "OpenGL ES context: ";

// The version the game's log line names, or nullopt without the line.
std::optional<std::string> esContext(const std::string& output) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(kEsLine, 0) == 0) return line.substr(std::string(kEsLine).size());
    return std::nullopt;
}

struct Difference {
    double mean = 0;    // per channel, 0 to 255
    double changed = 0; // share of pixels with a channel more than 32 apart
};

Difference difference(const Picture& a, const Picture& b) {
    Difference d;
    size_t pixels = a.rgb.size() / 3, changed = 0;
    double sum = 0;
    for (size_t i = 0; i < pixels; ++i) {
        int most = 0;
        for (int c = 0; c < 3; ++c) {
            int delta = std::abs(int{a.rgb[i * 3 + c]} - int{b.rgb[i * 3 + c]});
            sum += delta;
            most = std::max(most, delta);
        }
        changed += most > 32;
    }
    d.mean = pixels ? sum / (3.0 * static_cast<double>(pixels)) : 0;
    d.changed = pixels ? static_cast<double>(changed) / static_cast<double>(pixels) : 0;
    return d;
}

// The share of a box (fractions of the picture) whose pixels pass the test.
template <class F> double share(const Picture& p, float x0, float y0, float x1, float y1, F&& test) {
    const double all = std::floor((x1 - x0) * static_cast<float>(p.width)) *
                       std::floor((y1 - y0) * static_cast<float>(p.height));
    return all > 0 ? p.count(x0, y0, x1, y1, test) / all : 0;
}

struct Shape {
    int width, height;
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class EsScreens : public ::testing::TestWithParam<Shape> {
  protected:
    // The start of a run held at the left lane limit: the start prompt at 1 s, the HUD at 4 s.
    ProcessResult play(const std::string& gl) {
        const Shape s = GetParam();
        std::ofstream(dir / "input.txt") << "0 tilt -1\n";
        return runGame({"--scene",
                        "GamePlay",
                        "--gl",
                        gl,
                        "--window-size",
                        std::to_string(s.width) + "x" + std::to_string(s.height),
                        "--seed",
                        "5",
                        "--fps",
                        "0",
                        "--frame-time",
                        "0.0166666667",
                        "--draw-captures-only",
                        "--seconds",
                        "4.5",
                        "--data-dir",
                        (dir / ("data-" + gl)).string(),
                        "--input",
                        (dir / "input.txt").string(),
                        "--screenshot",
                        "1:" + (dir / (gl + "-prompt.png")).string(),
                        "--screenshot",
                        "4:" + (dir / (gl + "-hud.png")).string()});
    }
    Picture picture(const std::string& name) {
        Picture p;
        EXPECT_TRUE(p.load(dir / name)) << name;
        EXPECT_EQ(p.width, GetParam().width) << name;
        EXPECT_EQ(p.height, GetParam().height) << name;
        return p;
    }
    TempFolder temp{"rr-es-screens"};
    const fs::path& dir = temp.path();
};

// Mesa names every call its context refuses (an enum or a form ES lacks) where this is set.
class MesaDebug {
  public:
    MesaDebug() {
        if (const char* v = std::getenv("MESA_DEBUG")) old_ = v;
        ::setenv("MESA_DEBUG", "1", 1);
    }
    ~MesaDebug() { old_ ? ::setenv("MESA_DEBUG", old_->c_str(), 1) : ::unsetenv("MESA_DEBUG"); }
    MesaDebug(const MesaDebug&) = delete;
    MesaDebug& operator=(const MesaDebug&) = delete;

  private:
    std::optional<std::string> old_;
};

TEST_P(EsScreens, TheDrivingSceneInAnEsContextIsTheDesktopsPicture) {
    MesaDebug debug;
    ProcessResult desktop = play("desktop");
    ASSERT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_FALSE(esContext(desktop.output)) << "a desktop context where one can be had\n" << desktop.output;
    ProcessResult es = play("es");
    ASSERT_EQ(es.status, 0) << es.output;
    std::optional<std::string> version = esContext(es.output);
    ASSERT_TRUE(version) << "no \"" << kEsLine << "\" line\n" << es.output;
    rr::gl::Version v;
    ASSERT_TRUE(rr::gl::parseVersion(*version, v)) << *version;
    EXPECT_TRUE(v.es) << *version;
    EXPECT_GE(v.major, 3) << *version;
    for (const ProcessResult* r : {&desktop, &es})
        EXPECT_EQ(r->output.find("User error"), std::string::npos) << "a call the context refuses\n"
                                                                   << r->output;

    for (const char* shot : {"prompt.png", "hud.png"}) {
        SCOPED_TRACE(shot);
        Picture d = picture(std::string("desktop-") + shot), e = picture(std::string("es-") + shot);
        if (d.rgb.empty() || e.rgb.empty() || d.rgb.size() != e.rgb.size()) continue;
        // The same driver draws both here; a phone's GPU would round its own way, never more.
        Difference diff = difference(d, e);
        EXPECT_LT(diff.mean, 1.5) << "mean difference per channel";
        EXPECT_LT(diff.changed, 0.005) << "share of pixels that differ by more than a shade";
        // And it is the driving scene, not two blank frames alike: sky and verge at the left, clear
        // of the start prompt and the HUD at either shape.
        EXPECT_GT(share(e, 0.02f, 0.17f, 0.1f, 0.22f, [](Picture::Colour c) { return c.b > c.r + 30; }), 0.9)
            << "a blue sky";
        EXPECT_GT(share(e, 0.01f, 0.57f, 0.05f, 0.63f, [](Picture::Colour c) { return c.g > c.r + 15; }), 0.9)
            << "green verges";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EsScreens, ::testing::Values(Shape{1280, 720}, Shape{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
