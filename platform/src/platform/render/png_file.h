#pragma once
// PNG files through libpng.
#include <cstdint>
#include <string>

namespace rr {

// Writes 8-bit RGB pixels, `height` rows of `width` pixels, top row first; false (with `error`)
// if the file cannot be written.
bool writePngRgb(const std::string& file, int width, int height, const uint8_t* rgb, std::string& error);
// The same with a fourth byte a pixel: opacity (icons).
bool writePngRgba(const std::string& file, int width, int height, const uint8_t* rgba, std::string& error);

} // namespace rr
