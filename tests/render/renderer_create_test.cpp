// The renderer where there is no OpenGL at all (headless, no display): one clear refusal.
#include <gtest/gtest.h>

#include "platform/render/renderer.h"

TEST(RendererCreate, WithoutAnOpenGLContextItRefusesWithAReason) {
    std::string error;
    EXPECT_EQ(rr::Renderer::create(error), nullptr);
    EXPECT_NE(error.find("OpenGL"), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u) << "one line, not a list of every entry point: " << error;
}
