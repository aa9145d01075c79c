#pragma once
// The UI's own pictures, made in code: what an Image's "texture" names. Each is a square of RGBA
// pixels, white where it is opaque, so the Image's colour tints it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/describe.h"

namespace rr {

constexpr int kUiTextureSize = 64;

// Every name, "" (a plain quad) first: "", "roundRect", "circle", "arrowLeft", "arrowRight", "bar",
// "edgeGlow" (solid at the rim, clear in the middle: a flash round the edge of the screen).
const std::vector<std::string>& uiTextureNames();
// Its place in uiTextureNames(), or -1.
int uiTextureIndex(std::string_view name);
// kUiTextureSize squared RGBA pixels, rows from the top; an unknown name gives the plain quad.
std::vector<uint8_t> makeUiTexture(std::string_view name);
// How far in from each edge, in texture pixels, a texture keeps its corners when stretched (a
// rounded rectangle's corners stay round); 0 for textures that simply stretch.
int uiTextureBorder(std::string_view name);

// The keyboard focus's ring, drawn around the focused button: the outline of a rounded rectangle,
// light in the middle of its band and dark at both edges, so that it shows on any colour. Drawn
// nine-sliced with the border uiTextureBorder("roundRect"), like the rounded rectangle it frames.
std::vector<uint8_t> makeFocusRingTexture();

// An Image's texture, written in scene data by its name.
struct UiTexture {
    std::string name;
    int index = 0;
    bool operator==(const UiTexture&) const = default;
};

template <> struct ValueTraits<UiTexture> { static ValueType type(); };

} // namespace rr
