#include "hud/ActionKeyLabel.h"

#include <cctype>

#include "platform/core/entity.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

using namespace rr;

void ActionKeyLabel::describe(Describe<ActionKeyLabel>& d) {
    d.field("format", &ActionKeyLabel::format);
    d.field("capitals", &ActionKeyLabel::capitals);
}
RR_REGISTER_COMPONENT(ActionKeyLabel)

std::string ActionKeyLabel::caption() const {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const size_t open = format.find('{', i);
        const size_t close = open == std::string::npos ? open : format.find('}', open);
        if (close == std::string::npos) {
            out += format.substr(i);
            break;
        }
        out += format.substr(i, open - i);
        const std::string action = format.substr(open + 1, close - open - 1);
        // A name that is no action stays as it was written, so the mistake shows.
        std::string key =
            Actions::defined(action) ? Actions::key(action) : format.substr(open, close - open + 1);
        if (key.empty()) key = "-";
        if (capitals)
            for (char& c : key)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out += key;
        i = close + 1;
    }
    return out;
}

void ActionKeyLabel::refresh() {
    if (Text* t = entity().getComponent<Text>())
        if (std::string c = caption(); t->text != c) t->text = std::move(c);
}
