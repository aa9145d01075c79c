// What the window and both renderers read from a context's GL_VERSION: desktop OpenGL or ES, which
// version, and whether that is enough to draw the game.
#include <gtest/gtest.h>

#include "platform/render/gl_api.h"

namespace {

struct VersionCase {
    const char* text;
    bool parses;
    bool es;
    int major, minor;
    bool enough;
};

TEST(GlVersion, DesktopAndEsVersionStringsAreToldApartAndJudged) {
    const VersionCase cases[] = {
        {"3.3 (Core Profile) Mesa 22.3.6", true, false, 3, 3, true},
        {"4.6.0 NVIDIA 535.54.03", true, false, 4, 6, true},
        {"4.1 ATI-4.8.101", true, false, 4, 1, true},
        {"3.2.0 Build 10.18.10.5161", true, false, 3, 2, false},
        {"3.1 Mesa 22.3.6", true, false, 3, 1, false},
        {"2.1 Mesa 9.0", true, false, 2, 1, false},
        {"OpenGL ES 3.2 Mesa 22.3.6", true, true, 3, 2, true},
        {"OpenGL ES 3.0 V@415.0 (GIT@663be55, I724753c5e3)", true, true, 3, 0, true},
        {"OpenGL ES 2.0 Mesa 22.3.6", true, true, 2, 0, false},
        // ES 1.x names its profile where the version would be.
        {"OpenGL ES-CM 1.1 Mesa 22.3.6", false, false, 0, 0, false},
        {"", false, false, 0, 0, false},
        {"Mesa", false, false, 0, 0, false},
        {"3", false, false, 0, 0, false},
        {"3.", false, false, 0, 0, false},
        {"OpenGL ES ", false, false, 0, 0, false},
        {" 3.3", false, false, 0, 0, false},
        {"-3.3", false, false, 0, 0, false},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        rr::gl::Version v;
        v.major = 99; // untouched when the text does not parse
        EXPECT_EQ(rr::gl::parseVersion(c.text, v), c.parses);
        if (!c.parses) {
            EXPECT_EQ(v.major, 99);
            continue;
        }
        EXPECT_EQ(v.es, c.es);
        EXPECT_EQ(v.major, c.major);
        EXPECT_EQ(v.minor, c.minor);
        EXPECT_EQ(v.enough(), c.enough);
        EXPECT_STREQ(v.needed(), c.es ? "ES 3.0" : "3.3");
    }
}

TEST(GlVersion, WithoutAContextThereIsNoVersionToRead) {
    rr::gl::Version v;
    std::string text = "left from before";
    EXPECT_FALSE(rr::gl::currentVersion(v, text));
    EXPECT_EQ(text, "");
}

} // namespace
