#pragma once
// PNG files through libpng.
#include <cstdint>
#include <string>

#include "platform/core/result.h"

namespace rr {

// Writes 8-bit RGB pixels, `height` rows of `width` pixels, top row first; fails with the reason
// if the file cannot be written.
Status writePngRgb(const std::string& file, int width, int height, const uint8_t* rgb);
// The same with a fourth byte a pixel: opacity (icons).
Status writePngRgba(const std::string& file, int width, int height, const uint8_t* rgba);

} // namespace rr
