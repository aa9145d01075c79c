/*
 * Two widgets that give the canvas something to draw: Image carries a tint, a texture and a
 * partial fill, while RawImage shows RGBA bytes handed to it by code. Both report a layout change
 * to Canvas when they are enabled, disabled or destroyed. RawImage also takes a new version number
 * whenever its pixels are replaced or cleared.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/canvas.h"

namespace rr {
namespace {

// NaN is caught first because it compares false with every number, so a range check cannot be
// relied on to catch it. 1.7 becomes 1, NaN becomes 0.
float clampFill(float v) {
    return std::isnan(v) ? 0.0f : clamp01(v);
}

// One counter serves all RawImages, so two of them do not share a number even when their pictures
// are equal. The first value given out is 1.
uint64_t nextPixelsVersion() {
    static uint64_t version = 0;
    return ++version;
}

} // namespace

void Image::describe(Describe<Image>& d) {
    d.field("color", &Image::color);
    d.field("alpha", &Image::alpha);
    d.field("texture", &Image::texture);
    d.field("fillAmount", &Image::fillAmount_);
    d.enumField("fillMethod", &Image::fillMethod, {"horizontal", "vertical", "radial"});
    d.field("raycastTarget", &Image::raycastTarget);
}
RR_REGISTER_COMPONENT(Image)

Image::~Image() {
    Canvas::layoutChanged();
}

void Image::setFillAmount(float amount) {
    fillAmount_ = clampFill(amount);
}

// describe() binds fillAmount_ directly, past setFillAmount(), so the same clamp is applied again
// here.
void Image::validate(std::vector<std::string>&) const {
    fillAmount_ = clampFill(fillAmount_);
}

void Image::onEnable() {
    Canvas::layoutChanged();
}

void Image::onDisable() {
    Canvas::layoutChanged();
}

void RawImage::describe(Describe<RawImage>& d) {
    d.field("color", &RawImage::color);
    d.field("alpha", &RawImage::alpha);
    d.field("raycastTarget", &RawImage::raycastTarget);
}
RR_REGISTER_COMPONENT(RawImage)

RawImage::~RawImage() {
    Canvas::layoutChanged();
}

bool RawImage::setPixels(int width, int height, const std::vector<uint8_t>& rgba) {
    // The sign tests come before the casts, which would turn a negative side into a huge size_t.
    // Multiplying as size_t avoids int overflow; a 2x3 picture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        logLine("RawImage: " + std::to_string(rgba.size()) + " bytes are no " + std::to_string(width) + "x" +
                std::to_string(height) + " RGBA picture; showing nothing");
        clearPixels();
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = rgba;
    version_ = nextPixelsVersion();
    return true;
}

void RawImage::clearPixels() {
    width_ = height_ = 0;
    pixels_.clear();
    version_ = nextPixelsVersion();
}

void RawImage::onEnable() {
    Canvas::layoutChanged();
}

void RawImage::onDisable() {
    Canvas::layoutChanged();
}

} // namespace rr
