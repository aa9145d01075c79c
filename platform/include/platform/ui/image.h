#pragma once
// Image: a tinted picture filling its widget's rect: one of the UI's own textures, or a plain quad.
// It can show only part of itself ("fillAmount"), growing left to right, bottom to top, or round
// clockwise from the top: the nitro gauge, a reload timer.
// RawImage: a picture given as pixels by code (a downloaded icon).
#include <cstdint>
#include <vector>

#include "platform/scene/describe.h"
#include "platform/ui/ui_textures.h"

namespace rr {

class Image : public ComponentOf<Image> {
    RR_COMPONENT(Image)
  public:
    enum class FillMethod { horizontal, vertical, radial };

    Vec3 color{1, 1, 1};
    float alpha = 1;
    UiTexture texture; // none: a plain quad
    FillMethod fillMethod = FillMethod::horizontal;
    bool raycastTarget = true; // whether it catches pointers

    ~Image() override;

    // 0..1 of the picture shown.
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (anything not a number counts as 0).
    void setFillAmount(float amount);

    // Brings a loaded fillAmount into 0..1: the loader's one call after it has read the fields.
    void validate(std::vector<std::string>& problems) const override;
    void onEnable() override;
    void onDisable() override;

  private:
    mutable float fillAmount_ = 1;
};

class RawImage : public ComponentOf<RawImage> {
    RR_COMPONENT(RawImage)
  public:
    Vec3 color{1, 1, 1};
    float alpha = 1;
    bool raycastTarget = true;

    ~RawImage() override;

    // Shows `rgba`: width x height pixels of 4 bytes, rows from the top. A size that does not fit
    // the data (or is not positive) shows nothing and says so in the log; false then.
    bool setPixels(int width, int height, const std::vector<uint8_t>& rgba);
    void clearPixels();
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool hasPixels() const { return width_ > 0; }
    // Changes with every setPixels() and clearPixels(), so a texture made from them can tell it is stale.
    uint64_t pixelsVersion() const { return version_; }

    void onEnable() override;
    void onDisable() override;

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 0;
};

} // namespace rr
