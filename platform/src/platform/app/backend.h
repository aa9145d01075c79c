#pragma once
// A backend: what the app's one main loop (main_loop.h) runs its frames through. It brings this
// frame's input, shows the frame, tells the drawable's size, and serves the game's assets and
// fonts. The desktop's is the SDL window (window_backend.h), a run without a window the headless
// one (headless_backend.h); another device is one more class, registered with its kind in its own
// file (backend_registry.h).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/result.h"

namespace rr {

class Backend : public AssetSource {
  public:
    // This frame's events into the input state. `moreInput` (may be empty) adds input from
    // elsewhere (an input script) after the device's own and before what the frame's input adds up
    // to (the virtual phone's tilt) is worked out, so a script's keys count in this very frame.
    virtual void pollInput(float dt, const std::function<void()>& moreInput) = 0;
    // Draws the frame just simulated, not yet shown (nothing where nothing is drawn).
    virtual void draw() {}
    // A frame simulated and left undrawn (--draw-captures-only): what drawing runs of the game
    // itself (the immediate-mode GUI pass's callbacks) runs all the same, so the game goes as drawn.
    virtual void skipDraw() {}
    // The drawn frame into a PNG, `factor` times its size each way; fails with the reason when not.
    virtual Status capture(const std::string& file, int factor) {
        (void)file;
        (void)factor;
        return fail("nothing is drawn");
    }
    // Shows the drawn frame.
    virtual void present() = 0;
    // The last frame was not drawn, as nothing in it changed: the screen kept the picture before it.
    virtual bool keptPicture() const { return false; }
    // The frame benchmark's pixel floor, after the frame is shown: the geometry it drew drawn again,
    // unlit, straight into the drawable, and shown (nothing where nothing is drawn).
    virtual void drawPixelFloor() {}
    // The drawable's size in pixels (0 by 0 where nothing is drawn).
    virtual void drawableSize(int& width, int& height) const = 0;

    // A player watches and plays in real time: a frame takes the time it took (paced by the
    // player's choice), the run lasts until the player closes it, and frames are drawn (screenshots,
    // the frame log). Otherwise frames are a fixed time apart and the run ends by its own length.
    virtual bool realTime() const = 0;
    // The player closed it.
    virtual bool closed() const { return false; }
    // While nothing of the game can be seen (a minimised window, an app in the background): waits
    // a moment for events and returns true; false when the game can be seen.
    virtual bool sleepWhileHidden() { return false; }
    // Whether a shown frame waits for the display's refresh.
    virtual void waitForDisplay(bool on) { (void)on; }
};

// A backend whose assets and fonts are those of the data it was opened with, as every device's so
// far: what it serves is passed on to that data unchanged.
class DataBackend : public Backend {
  public:
    explicit DataBackend(AssetSource& data) : data_(data) {}

    AssetData readAsset(const std::string& name) override { return data_.readAsset(name); }
    AssetData readAssetWithin(const std::string& name, const std::string& folder) override {
        return data_.readAssetWithin(name, folder);
    }
    bool hasAsset(const std::string& name) override { return data_.hasAsset(name); }
    std::vector<std::string> listAssets(const std::string& folder) override {
        return data_.listAssets(folder);
    }
    FontFile findFont(const std::string& family, bool bold) override { return data_.findFont(family, bold); }

  private:
    AssetSource& data_;
};

} // namespace rr
