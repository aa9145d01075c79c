// The renderer where there is no OpenGL at all (headless, no display): one clear refusal.
#include <gtest/gtest.h>

#include "platform/render/renderer.h"

TEST(RendererCreate, WithoutAnOpenGLContextItRefusesWithAReason) {
    rr::Result<std::unique_ptr<rr::Renderer>> renderer = rr::Renderer::create();
    ASSERT_FALSE(renderer.ok());
    const std::string& error = renderer.error();
    EXPECT_NE(error.find("OpenGL"), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u) << "one line, not a list of every entry point: " << error;
}
