/*
 * Reads the window's pixels back from OpenGL, turns them the right way up, enlarges them by
 * repeating pixels and writes them as an RGB PNG. Alpha is left out of the file.
 */
#include "platform/render/screen_capture.h"

#include <cstdint>
#include <vector>

#include "platform/render/gl_api.h"
#include "platform/render/png_file.h"

namespace rr {

Status captureScreen(const std::string& file, int width, int height, int factor) {
    // The function pointer is null until OpenGL has been loaded.
    if (width <= 0 || height <= 0 || !gl::glReadPixels) return fail("nothing has been drawn yet");
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Framebuffer 0 is the window itself; it stays bound afterwards.
    gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL's rows run bottom up; a PNG's top down.
    const int f = factor < 1 ? 1 : factor;
    const size_t outW = static_cast<size_t>(width) * f, outH = static_cast<size_t>(height) * f;
    std::vector<uint8_t> rgb(outW * outH * 3);
    for (size_t y = 0; y < outH; ++y) {
        // Picks the source row from the bottom. For height 2 and factor 2, output rows 0 and 1
        // read row 1, and rows 2 and 3 read row 0.
        const uint8_t* src =
            &rgba[(static_cast<size_t>(height) - 1 - y / f) * static_cast<size_t>(width) * 4];
        uint8_t* dst = &rgb[y * outW * 3];
        for (size_t x = 0; x < outW; ++x) {
            const uint8_t* px = src + (x / f) * 4;
            dst[x * 3 + 0] = px[0];
            dst[x * 3 + 1] = px[1];
            dst[x * 3 + 2] = px[2];
        }
    }
    return writePngRgb(file, static_cast<int>(outW), static_cast<int>(outH), rgb.data());
}

} // namespace rr
