#pragma once
// The draw statistics on screen (render/draw_stats.h): a small panel in the top-left corner with
// the last frame's draw calls, triangles, state changes, full-screen passes and CPU and GPU time.
// It shows with --stats; in developer mode (--dev) F3 shows or hides it at any moment. Drawn by
// the immediate-mode GUI pass, over everything the scene drew.
namespace rr {

class StatsOverlay {
  public:
    static constexpr const char* kToggleKey = "F3";
    static void draw(int screenWidth, int screenHeight);
};

} // namespace rr
