#include "platform/ui/ui_textures.h"

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

constexpr float kSize = static_cast<float>(kUiTextureSize);
constexpr int kCornerRadius = 24;

// Coverage of a pixel by a shape given as a signed distance (pixels, negative inside): a one-pixel
// ramp gives smooth edges at any scale the texture is drawn at.
float cover(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float roundRectDistance(float x, float y) {
    const float r = static_cast<float>(kCornerRadius);
    const float h = kSize * 0.5f;
    float qx = std::fabs(x - h) - (h - r), qy = std::fabs(y - h) - (h - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float circleDistance(float x, float y) {
    return std::hypot(x - kSize * 0.5f, y - kSize * 0.5f) - kSize * 0.5f;
}

// A solid arrow pointing right: a triangle head on a shaft, within the square.
float arrowRightDistance(float x, float y) {
    const float cy = kSize * 0.5f;
    // Head: the triangle (34, 6) (60, 32) (34, 58); shaft: x 6..36, y 22..42.
    auto edge = [](float px, float py, float ax, float ay, float bx, float by) {
        // Distance to the line ab, positive on its right-hand side (outside for clockwise corners).
        float dx = bx - ax, dy = by - ay;
        float len = std::hypot(dx, dy);
        return ((px - ax) * dy - (py - ay) * dx) / len;
    };
    float head = std::max({edge(x, y, 34, 6, 60, cy), edge(x, y, 60, cy, 34, 58), 34.0f - x});
    float shaft = std::max({6.0f - x, x - 36.0f, std::fabs(y - cy) - 10.0f});
    return std::min(head, shaft);
}

} // namespace

const std::vector<std::string>& uiTextureNames() {
    static const std::vector<std::string> names = {"",           "roundRect", "circle",  "arrowLeft",
                                                   "arrowRight", "bar",       "edgeGlow"};
    return names;
}

int uiTextureIndex(std::string_view name) {
    const auto& names = uiTextureNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

int uiTextureBorder(std::string_view name) {
    return name == "roundRect" ? kCornerRadius : 0;
}

std::vector<uint8_t> makeUiTexture(std::string_view name) {
    std::vector<uint8_t> px(static_cast<size_t>(kUiTextureSize * kUiTextureSize * 4), 255);
    for (int y = 0; y < kUiTextureSize; ++y)
        for (int x = 0; x < kUiTextureSize; ++x) {
            // Sampled at the pixel's centre.
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            float alpha = 1, shade = 1;
            if (name == "roundRect")
                alpha = cover(roundRectDistance(fx, fy));
            else if (name == "circle")
                alpha = cover(circleDistance(fx, fy));
            else if (name == "arrowRight")
                alpha = cover(arrowRightDistance(fx, fy));
            else if (name == "arrowLeft")
                alpha = cover(arrowRightDistance(kSize - fx, fy));
            else if (name == "bar")
                shade = 1.0f - 0.35f * fy / kSize; // lit from above, so a filled bar reads as raised
            else if (name == "edgeGlow") {
                // Solid at the rim, clear over the middle: stretched over the screen it rims the view
                // without hiding what is in front.
                float fromEdge = std::min({fx, fy, kSize - fx, kSize - fy}) / (kSize * 0.5f);
                float rim = std::clamp(1.0f - fromEdge / 0.6f, 0.0f, 1.0f);
                alpha = rim * rim;
            }
            uint8_t* p = &px[static_cast<size_t>((y * kUiTextureSize + x) * 4)];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(shade * 255.0f));
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    return px;
}

std::vector<uint8_t> makeFocusRingTexture() {
    // Texture pixels; drawn with the rounded rectangle's border they are half as many reference
    // pixels: a band of 8, dark for 2 on each side.
    constexpr float kBand = 16, kDarkEdge = 4;
    std::vector<uint8_t> px(static_cast<size_t>(kUiTextureSize * kUiTextureSize * 4), 255);
    for (int y = 0; y < kUiTextureSize; ++y)
        for (int x = 0; x < kUiTextureSize; ++x) {
            const float d = roundRectDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float alpha = std::min(cover(d), cover(-kBand - d));
            const float fromMiddle = std::fabs(d + kBand * 0.5f);
            const float shade =
                1.0f - 0.88f * std::clamp(fromMiddle - (kBand * 0.5f - kDarkEdge) + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &px[static_cast<size_t>((y * kUiTextureSize + x) * 4)];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(shade * 255.0f));
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    return px;
}

ValueType ValueTraits<UiTexture>::type() {
    ValueType t(ValueKind::Asset);
    t.assetKind = "UI texture";
    t.getName = [](const void* p) { return static_cast<const UiTexture*>(p)->name; };
    t.setName = [](void* p, const std::string& n) {
        int index = uiTextureIndex(n);
        if (index < 0) {
            std::string known;
            for (const std::string& name : uiTextureNames())
                if (!name.empty()) known += (known.empty() ? "" : ", ") + name;
            return "unknown UI texture \"" + n + "\" (textures: " + known + ", or none)";
        }
        *static_cast<UiTexture*>(p) = {n, index};
        return std::string();
    };
    return t;
}

} // namespace rr
