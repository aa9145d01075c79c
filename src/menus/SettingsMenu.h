#pragma once
// The settings panel, in the menu and in the driving scene's pause: the volumes of the music, the
// effects and the engine note, the mute, the steering's sensitivity, dead zone and level pose, the
// frame cap and vsync, the quality and fullscreen. Every choice is stored under its own key at once
// and applied at once, in the menu and in a running game alike; a stored setting is the only state
// there is, so a restart (or a store edited by hand, brought into range) comes back as it was.
//
// The panel opens from a button named "Settings" over the panel `ReturnTo`, and goes back to it by
// its "SettingsDone" button, or the back key: the menu scene's BackButtonHandler steps back from it;
// in the driving scene (`backKeyCloses`) the panel answers the back key itself. Its "Keys" button
// opens `keysPanel` over it, and is hidden when the scene has none.
#include <string>
#include <vector>

#include "platform/scene/describe.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class SettingsMenu : public rr::ComponentOf<SettingsMenu> {
    RR_COMPONENT(SettingsMenu)
  public:
    // How far one press of a stepper moves its setting.
    static constexpr float kVolumeStep = 0.1f;
    static constexpr float kSensitivityStep = 0.1f;
    static constexpr float kDeadZoneStep = 0.05f;

    rr::EntityRef ReturnTo; // the panel it opens over, and returns to
    bool backKeyCloses = false;
    rr::Ref<rr::Text> musicValue, effectsValue, engineValue, muteValue;
    rr::Ref<rr::Text> sensitivityValue, deadZoneValue, levelValue;
    rr::Ref<rr::Text> vsyncValue, qualityValue, fullscreenValue;
    // The frame cap's segments, for 30, 60 and no cap: the chosen one is lit.
    std::vector<rr::Ref<rr::Image>> capChoices;
    rr::EntityRef keysButton;
    rr::EntityRef keysPanel; // the key-remapping panel the button opens; without one, no button
    rr::Vec3 chosenColor{1, 0.72f, 0.15f};
    rr::Vec3 otherColor{0.3f, 0.32f, 0.38f};

    void onEnable() override;
    void update() override;
    void lateUpdate() override;

    // Every button of the panel, and the one that opens it, by name.
    void OnButtonClick(const std::string& ButtonName);
    // Shows what is stored now.
    void Refresh();

    // Applies every stored setting to the platform: the sound groups and the mute, the frame
    // pacing, the render quality, fullscreen. The app calls it once its store is open; the panel
    // applies each change as it is made.
    static void applyStored();
    // From now on the fullscreen setting follows the window's own keys (F11, Alt+Enter).
    static void followWindowKeys();

    // The panel's texts for a stored value.
    static std::string percentText(float fraction);
    static std::string onOffText(bool on);
    static std::string levelText(float level);

  private:
    void open();
    void close();
    bool closing_ = false;
    bool backHere_ = false; // the back key held now went down on this panel
    bool keysWereShown_ = false;
};
