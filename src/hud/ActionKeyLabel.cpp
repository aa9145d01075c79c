/*
 * Builds a label's text from a format string and writes it to the Text on the same entity. One
 * scanner finds the braced names and passes each defined action to a callback: caption() answers
 * with the bound key, withoutKeys() with an empty string. refresh() runs on enable and on every
 * update, and calls caption() only when one of the inputs kept in made_ has changed.
 */
#include "hud/ActionKeyLabel.h"

#include <array>
#include <cctype>
#include <functional>
#include <utility>

#include "platform/core/entity.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

using namespace rr;

namespace {

// The arrow keys' names, and the glyphs a caption draws for them.
constexpr std::array<std::pair<const char*, const char*>, 4> kArrows = {
    {{"Left", "\u2190"}, {"Right", "\u2192"}, {"Up", "\u2191"}, {"Down", "\u2193"}}};

// The format with every "{Action}" in it as `shown` gives it. A name that is no action stays as it
// was written, so the mistake shows.
std::string eachAction(const std::string& format,
                       const std::function<std::string(const std::string&)>& shown) {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const size_t open = format.find('{', i);
        // A missing opening or closing brace both leave close at npos, so the rest of the format,
        // a lone "{" included, is copied unchanged and the scan ends.
        const size_t close = open == std::string::npos ? open : format.find('}', open);
        if (close == std::string::npos) {
            out += format.substr(i);
            break;
        }
        out += format.substr(i, open - i);
        const std::string action = format.substr(open + 1, close - open - 1);
        out += Actions::defined(action) ? shown(action) : format.substr(open, close - open + 1);
        i = close + 1;
    }
    return out;
}

} // namespace

void ActionKeyLabel::describe(Describe<ActionKeyLabel>& d) {
    d.field("format", &ActionKeyLabel::format);
    d.field("touchFormat", &ActionKeyLabel::touchFormat);
    d.field("capitals", &ActionKeyLabel::capitals);
    d.field("arrows", &ActionKeyLabel::arrows);
}
RR_REGISTER_COMPONENT(ActionKeyLabel)

std::string ActionKeyLabel::withoutKeys(const std::string& format) {
    const std::string out = eachAction(format, [](const std::string&) { return std::string(); });
    // The spaces that set the keys apart go with them: none at the ends, one between words.
    std::string trimmed;
    // "FIRE  {FireFrontLeft}" arrives as "FIRE" and two spaces: the first is kept, the second
    // skipped, and the one left at the end is popped below.
    for (char c : out) {
        if (c == ' ' && (trimmed.empty() || trimmed.back() == ' ')) continue;
        trimmed += c;
    }
    if (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    return trimmed;
}

std::string ActionKeyLabel::caption() const {
    if (Input::playedByTouch()) return touchFormat.empty() ? withoutKeys(format) : touchFormat;
    return eachAction(format, [this](const std::string& action) {
        std::string key = Actions::key(action);
        if (key.empty()) key = "-";
        if (arrows)
            for (const auto& [name, glyph] : kArrows)
                if (key == name) key = glyph;
        // Capitals come after the arrow lookup, which compares exact names: "LEFT" would no longer
        // match "Left".
        if (capitals)
            for (char& c : key)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return key;
    });
}

void ActionKeyLabel::refresh() {
    Text* t = entity().getComponent<Text>();
    if (!t) return;
    const uint64_t keys = Actions::keysVersion();
    const bool byTouch = Input::playedByTouch();
    // A fresh made_ has valid false, so the first call builds the caption even if all other fields
    // happen to match.
    if (!made_.valid || made_.keys != keys || made_.capitals != capitals || made_.arrows != arrows ||
        made_.byTouch != byTouch || made_.format != format || made_.touchFormat != touchFormat)
        made_ = {format, touchFormat, caption(), capitals, arrows, byTouch, keys, true};
    if (t->text != made_.caption) t->text = made_.caption;
}
