/*
 * Reads the window's pixels back from OpenGL, flips the rows, drops alpha and hands the result to
 * the PNG writer, whose success or failure it returns. It needs the GL context current, and leaves
 * framebuffer 0 bound.
 */
#include "platform/render/screen_capture.h"

#include <cstdint>
#include <vector>

#include "platform/render/gl_api.h"
#include "platform/render/png_file.h"

namespace rr {

bool captureScreen(const std::string& file, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || !gl::glReadPixels) {
        error = "nothing has been drawn yet";
        return false;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows must be packed without padding, because the loop below steps exactly width * 4 bytes
    // per row.
    gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL's rows run bottom up; a PNG's top down.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 comes from GL row 2.
        const uint8_t* src = &rgba[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4];
        uint8_t* dst = &rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3];
        for (int x = 0; x < width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return writePngRgb(file, width, height, rgb.data(), error);
}

} // namespace rr
