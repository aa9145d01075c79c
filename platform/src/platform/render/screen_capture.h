#pragma once
// Captures what is on the screen: the window's back buffer as drawn this frame (the 3D scene and
// the interface over it), before the swap.
#include <string>

namespace rr {

// Writes the drawable's current back buffer (width x height pixels) as an RGB PNG, each pixel
// repeated `factor` times each way; false (with `error`) when it cannot. Needs the renderer's
// current OpenGL context.
bool captureScreen(const std::string& file, int width, int height, std::string& error, int factor = 1);

} // namespace rr
