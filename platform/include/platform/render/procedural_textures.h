#pragma once
// The procedural textures MeshRenderer names ("asphalt", "roadLines", ...): made in code, once,
// deterministically, each tileable in both directions. u runs across the image (x), v along it (y):
// road textures put the lines along v, so tiling v repeats them down the road.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

constexpr int kTextureSize = 256;
constexpr size_t kTextureBytes = static_cast<size_t>(kTextureSize) * kTextureSize * 4;

// Every texture name, in layer order; layer 0 is "" (no texture: plain white).
const std::vector<std::string>& textureNames();
// The layer of a name, or -1 when there is no such texture.
int textureLayer(std::string_view name);
// kTextureSize x kTextureSize RGBA pixels, 8 bits each, row v = 0 first; an unknown name gives white.
std::vector<uint8_t> generateTexture(std::string_view name);
// The same pixels written to `out` (kTextureBytes), allocating nothing: safe to run one per thread.
void generateTexture(std::string_view name, uint8_t* out);
// Every layer, one after another in layer order, each painted on a thread of its own.
std::vector<uint8_t> paintTextureArray();
// Starts paintTextureArray() on a thread, for takeTextureArray() to collect: the painting then
// overlaps whatever start-up does meanwhile (reading the scenes, opening the window).
void paintTextureArrayAhead();
// What paintTextureArrayAhead() painted (waiting for the rest of it), or, with nothing started,
// the array painted now.
std::vector<uint8_t> takeTextureArray();

} // namespace rr
