#pragma once
// The keys panel: one row per action with the key it is bound to. A row's button starts the
// capture of the next key pressed ("PRESS A KEY"), which binds that key to the row's action;
// Escape cancels. A key another action holds is refused and the panel names that action; "DEFAULTS"
// puts every action back on its default key; "BACK" or the back key closes the panel (and shows
// `returnTo`, if set). While the panel shows, the back key is the panel's alone, and the game under
// it hears none of its actions' keys.
#include <string>
#include <vector>

#include "platform/scene/describe.h"
#include "platform/ui/text.h"

class KeyBindingsMenu : public rr::ComponentOf<KeyBindingsMenu> {
    RR_COMPONENT(KeyBindingsMenu)
  public:
    // Row by row: the action, its name as the panel shows it, and the text that shows its key.
    std::vector<std::string> actions;
    std::vector<std::string> labels;
    std::vector<rr::Ref<rr::Text>> keyTexts;
    // The line under the rows: what to do, and why a key was refused.
    rr::Ref<rr::Text> message;
    // Shown again when the panel closes (the panel that opened it); none leaves the rest as it is.
    rr::EntityRef returnTo;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Shows the panel (its own entity).
    void Open();
    // Hides it, and shows `returnTo`.
    void Close();
    // "KeysBack", "KeysDefaults", or a row's "Key" and its action ("KeyPause": waits for the
    // action's new key).
    void OnButtonClick(const std::string& ButtonName);

    // The action whose new key the panel waits for; empty when none.
    const std::string& waitingFor() const { return waiting_; }
    // True while a keys panel shows, and in the frame one closed: the back key is its own then.
    static bool ownsBackKey();

    static constexpr const char* kHint = "TAP AN ACTION, THEN PRESS ITS NEW KEY";
    static constexpr const char* kPressAKey = "PRESS A KEY";

  private:
    void refresh();
    std::string labelOf(const std::string& action) const;
    void say(const std::string& line);

    std::string waiting_;
    // The back key went down while the panel showed: its release closes it.
    bool backDown_ = false;
};
