#include "platform/ui/stats_overlay.h"

#include <algorithm>

#include "platform/app/application.h"
#include "platform/input/input.h"
#include "platform/render/draw_stats.h"
#include "platform/ui/immediate_gui.h"

namespace rr {

void StatsOverlay::draw(int screenWidth, int screenHeight) {
    if (Application::isDevMode() && Input::getKeyDown(kToggleKey)) DrawStats::setShown(!DrawStats::shown());
    if (!DrawStats::shown() || screenWidth <= 0 || screenHeight <= 0) return;
    // Sized from the screen's shorter side: small, and as readable on a phone held either way.
    const float unit = static_cast<float>(std::min(screenWidth, screenHeight));
    const float fontSize = std::clamp(unit * 0.019f, 11.0f, 22.0f);
    // Six lines of at most 26 characters (an average glyph is about 0.55 of the font size).
    const float width = fontSize * 16.5f, height = fontSize * 8.2f, margin = fontSize * 0.4f;
    ImmediateGui::box({0, 0, width, height}, {0, 0, 0}, 0.65f);
    ImmediateGui::label({margin, margin, width - 2 * margin, height - 2 * margin},
                        DrawStats::last().overlayText(), fontSize, {0.75f, 1.0f, 0.75f});
}

} // namespace rr
