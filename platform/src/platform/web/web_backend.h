#pragma once
// The browser's backend (the kind "browser", web_backend.cpp): the game drawn into the page's canvas
// with WebGL 2, the page's input read as the desktop's SDL events, the main loop stepped at the
// browser's animation frames (web_loop.h).
#include <memory>
#include <string>

#include "platform/app/backend.h"
#include "platform/app/game_loop.h"
#include "platform/app/options.h"
#include "platform/core/result.h"

namespace rr {

class BrowserBackend : public DataBackend {
  public:
    // Fails, saying why in one line, when the page gives no WebGL 2 context the renderer can use.
    static Result<std::unique_ptr<BrowserBackend>> open(GameLoop& loop, const Options& options,
                                                        AssetSource& data);
    ~BrowserBackend() override;
    BrowserBackend(const BrowserBackend&) = delete;
    BrowserBackend& operator=(const BrowserBackend&) = delete;

    void pollInput(float dt, const std::function<void()>& moreInput) override;
    void draw() override;
    void skipDraw() override;
    bool keptPicture() const override;
    Status capture(const std::string& file, int factor) override;
    void present() override;
    void drawableSize(int& width, int& height) const override;
    bool realTime() const override { return true; }
    bool closed() const override;
    bool sleepWhileHidden() override;
    void waitForDisplay(bool on) override;

  private:
    struct Parts;
    explicit BrowserBackend(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

} // namespace rr
