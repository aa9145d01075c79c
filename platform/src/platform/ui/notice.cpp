#include "platform/ui/notice.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/utf8.h"

namespace rr {
namespace {

struct State {
    std::string text;
    double until = 0;
};

State& st() {
    return Engine::current().part<State>();
}

} // namespace

void Notice::show(std::string text, double seconds) {
    st().text = std::move(text);
    st().until = Time::unscaledTime() + seconds;
}

const std::string& Notice::text() {
    static const std::string none;
    return Time::unscaledTime() < st().until ? st().text : none;
}

void Notice::draw(int screenWidth, int screenHeight) {
    const std::string& line = text();
    if (line.empty() || screenWidth <= 0 || screenHeight <= 0) return;
    // Sized from the screen's shorter side, so it reads the same on a phone held either way.
    const float unit = static_cast<float>(std::min(screenWidth, screenHeight));
    const float fontSize = std::clamp(unit * 0.035f, 14.0f, 40.0f);
    const float width = static_cast<float>(screenWidth);
    // The band grows with the lines the text wraps to (a long address on a phone held upright),
    // from a generous guess of the text's width: an average glyph is about 0.55 of the font size.
    const float textWidth = 0.58f * fontSize * static_cast<float>(decodeUtf8(line).size());
    const float lines = std::max(1.0f, std::ceil(textWidth / std::max(1.0f, width - fontSize)));
    const float height = fontSize * (0.8f + 1.2f * lines);
    ImmediateGui::box({0, 0, width, height}, {0.35f, 0.05f, 0.05f}, 0.85f);
    ImmediateGui::label({fontSize * 0.5f, 0, width - fontSize, height}, line, fontSize, {1, 1, 1},
                        TextAlignment::center, TextVerticalAlignment::middle);
}

void Notice::reset() {
    st() = State{};
}

} // namespace rr
