#pragma once
// Captures what is on the screen: the window's back buffer as drawn this frame (the 3D scene and
// the interface over it), before the swap.
#include <string>

#include "platform/core/result.h"

namespace rr {

// Writes the drawable's current back buffer (width x height pixels) as an RGB PNG, each pixel
// repeated `factor` times each way; fails with the reason when it cannot. Needs the renderer's
// current OpenGL context.
Status captureScreen(const std::string& file, int width, int height, int factor = 1);

} // namespace rr
