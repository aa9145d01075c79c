#include "menus/KeyBindingsMenu.h"

#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "presentation/SoundController.h"
#include "progress/KeyBindings.h"

using namespace rr;

namespace {

// The run's open panels, and the frame the last one closed on (its back key is still the panel's).
struct Panels {
    int open = 0;
    int64_t closedFrame = -1;
};
Panels& panels() {
    return Engine::current().part<Panels>();
}

// A key's name as the panel's capitals show it ("Space" -> "SPACE", "Gamepad X" -> "GAMEPAD X").
std::string shown(const std::string& key) {
    // An action with no key shows "-" rather than a blank row.
    if (key.empty()) return "-";
    std::string s = key;
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

void KeyBindingsMenu::describe(Describe<KeyBindingsMenu>& d) {
    d.field("actions", &KeyBindingsMenu::actions);
    d.field("labels", &KeyBindingsMenu::labels);
    d.field("keyTexts", &KeyBindingsMenu::keyTexts);
    d.field("message", &KeyBindingsMenu::message);
    d.field("returnTo", &KeyBindingsMenu::returnTo);
    d.op("Open", &KeyBindingsMenu::Open);
    d.op("Close", &KeyBindingsMenu::Close);
    d.op("OnButtonClick", &KeyBindingsMenu::OnButtonClick);
}
RR_REGISTER_COMPONENT(KeyBindingsMenu)

bool KeyBindingsMenu::ownsBackKey() {
    const Panels& p = panels();
    return p.open > 0 || p.closedFrame == Time::frameCount();
}

void KeyBindingsMenu::onEnable() {
    ++panels().open;
    // The game under the panel hears none of its actions' keys.
    Actions::holdOff(true);
    waiting_.clear();
    // A back key already held when the panel opened is not the panel's to close it with.
    backDown_ = false;
    say(kHint);
    refresh();
}

void KeyBindingsMenu::onDisable() {
    --panels().open;
    Actions::holdOff(false);
    panels().closedFrame = Time::frameCount();
    if (!waiting_.empty()) Actions::stopCapture();
    waiting_.clear();
}

void KeyBindingsMenu::Open() {
    entity().setActive(true);
}

void KeyBindingsMenu::Close() {
    entity().setActive(false);
    setActive(returnTo, true);
}

void KeyBindingsMenu::OnButtonClick(const std::string& ButtonName) {
    SoundController::Click("KeyBindingsMenu");
    if (ButtonName == "KeysBack") {
        Close();
        return;
    }
    // A click during a wait drops the pending capture first, so at most one action waits at a
    // time.
    if (!waiting_.empty()) Actions::stopCapture();
    waiting_.clear();
    // "KeyPause" gives "Pause". "KeysDefaults" also starts with "Key" and gives "sDefaults", which
    // is why that button is tested before the action is looked up.
    const std::string action = ButtonName.starts_with("Key") ? ButtonName.substr(3) : std::string();
    if (ButtonName == "KeysDefaults") {
        KeyBindings::restoreDefaults();
        say("EVERY KEY IS BACK ON ITS DEFAULT");
    } else if (!action.empty() && Actions::defined(action)) {
        waiting_ = action;
        Actions::capture();
        say("PRESS THE NEW KEY FOR " + labelOf(action) + "  (ESCAPE CANCELS)");
    }
    refresh();
}

void KeyBindingsMenu::update() {
    std::string key;
    if (!waiting_.empty() && Actions::captured(key)) {
        const std::string action = waiting_;
        // Cleared before refresh runs, so the row shows its key again instead of the prompt.
        waiting_.clear();
        if (key == "Escape") {
            say(kHint);
        } else {
            std::string taken;
            switch (KeyBindings::bind(action, key, &taken)) {
            case Actions::Bind::Bound:
                say(labelOf(action) + ": " + shown(Actions::key(action)));
                break;
            case Actions::Bind::Taken:
                say(shown(key) + " IS ALREADY " + labelOf(taken) + "'S KEY");
                break;
            default:
                say(shown(key) + " CANNOT BE BOUND");
                break;
            }
        }
        refresh();
        // Leaving here skips the back key check in the frame a capture ends, so the Escape that
        // cancels a capture does not also start closing the panel.
        return;
    }
    if (waiting_.empty()) {
        if (Input::getKeyDown("Escape")) backDown_ = true;
        // On the release, as the pause does: the key's going down was the panel's, so its coming
        // up must not reach what shows once the panel is gone.
        if (backDown_ && Input::getKeyUp("Escape")) {
            backDown_ = false;
            Close();
            return;
        }
    }
    refresh();
}

void KeyBindingsMenu::refresh() {
    // Stops at the shorter list, and writes a text only when it changes, since update calls this
    // every frame.
    for (size_t i = 0; i < keyTexts.size() && i < actions.size(); ++i)
        if (Text* t = keyTexts[i].get()) {
            std::string value = actions[i] == waiting_ ? kPressAKey : shown(Actions::key(actions[i]));
            if (t->text != value) t->text = value;
        }
}

std::string KeyBindingsMenu::labelOf(const std::string& action) const {
    for (size_t i = 0; i < actions.size() && i < labels.size(); ++i)
        if (actions[i] == action) return labels[i];
    // An action without a label is named by its own name in capitals.
    return shown(action);
}

void KeyBindingsMenu::say(const std::string& line) {
    if (Text* t = message.get(); t && t->text != line) t->text = line;
}
