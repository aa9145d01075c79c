#pragma once
// The SDL2 window backend: a resizable window with an OpenGL 3.3 core context, real input (keys,
// mouse, touch, gamepads, the accelerometer), the renderer and the interface drawn into it. Assets
// and fonts come from the data it is given.
#include <memory>
#include <string>

#include "platform/app/backend.h"
#include "platform/app/game_loop.h"
#include "platform/app/options.h"
#include "platform/core/result.h"

namespace rr {

class WindowBackend : public DataBackend {
  public:
    // Opens the window and what draws into it; fails, saying why in one line, when no window could
    // be made at all (no display, no OpenGL 3.3). Registered as the backend "window", which a run
    // takes unless it is --headless.
    static Result<std::unique_ptr<WindowBackend>> open(GameLoop& loop, const Options& options,
                                                       AssetSource& data);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    void pollInput(float dt, const std::function<void()>& moreInput) override;
    void draw() override;
    void skipDraw() override;
    Status capture(const std::string& file, int factor) override;
    void present() override;
    bool keptPicture() const override;
    void drawPixelFloor() override;
    void drawableSize(int& width, int& height) const override;
    bool realTime() const override { return true; }
    bool closed() const override;
    bool sleepWhileHidden() override;
    void waitForDisplay(bool on) override;

  private:
    struct Parts;
    explicit WindowBackend(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

} // namespace rr
