#include "menus/SettingsMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/app/frame_pacing.h"
#include "platform/audio/audio.h"
#include "platform/core/entity.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/render_quality.h"
#include "platform/render/screen.h"
#include "presentation/SoundController.h"
#include "progress/StoredKeys.h"

using namespace rr;

void SettingsMenu::describe(Describe<SettingsMenu>& d) {
    d.field("ReturnTo", &SettingsMenu::ReturnTo);
    d.field("backKeyCloses", &SettingsMenu::backKeyCloses);
    d.field("musicValue", &SettingsMenu::musicValue);
    d.field("effectsValue", &SettingsMenu::effectsValue);
    d.field("engineValue", &SettingsMenu::engineValue);
    d.field("muteValue", &SettingsMenu::muteValue);
    d.field("sensitivityValue", &SettingsMenu::sensitivityValue);
    d.field("deadZoneValue", &SettingsMenu::deadZoneValue);
    d.field("levelValue", &SettingsMenu::levelValue);
    d.field("vsyncValue", &SettingsMenu::vsyncValue);
    d.field("qualityValue", &SettingsMenu::qualityValue);
    d.field("fullscreenValue", &SettingsMenu::fullscreenValue);
    d.field("capChoices", &SettingsMenu::capChoices);
    d.field("keysButton", &SettingsMenu::keysButton);
    d.field("keysPanel", &SettingsMenu::keysPanel);
    d.field("chosenColor", &SettingsMenu::chosenColor);
    d.field("otherColor", &SettingsMenu::otherColor);
    d.op("OnButtonClick", &SettingsMenu::OnButtonClick);
}
RR_REGISTER_COMPONENT(SettingsMenu)

namespace {

// The music's own volume is its player's (eased under boosts and pauses); its group stays whole.
void applySound() {
    Audio::setGroupGain(AudioGroup::Effects, StoredKeys::EffectsVolume.get());
    Audio::setGroupGain(AudioGroup::Engine, StoredKeys::EngineVolume.get());
    Audio::setGroupGain(AudioGroup::Music, 1.0f);
    Audio::setAllMuted(StoredKeys::Muted.get() == 1);
}

void applyScreen() {
    FramePacing::choose(StoredKeys::frameCap(), StoredKeys::VSync.get() == 1);
    bool high = StoredKeys::Quality.get() != StoredKeys::kQualityLow;
    RenderQuality::setEdgeSmoothing(high);
    RenderQuality::setBlobShadows(high);
    bool full = StoredKeys::Fullscreen.get() == 1;
    if (Screen::fullscreen() != full) Screen::setFullscreen(full);
}

// A stepper's move, landing on the step's grid so that ten presses up and ten down come back.
void step(const StoredKeys::FloatKey& key, float by) {
    float v = key.get() + by;
    key.set(std::round(v / std::fabs(by)) * std::fabs(by));
}

void setText(const Ref<Text>& t, const std::string& s) {
    if (Text* p = t.get()) p->text = s;
}

} // namespace

void SettingsMenu::applyStored() {
    applySound();
    applyScreen();
}

void SettingsMenu::followWindowKeys() {
    // Keyed by no object: the subscription lasts as long as the app.
    Screen::fullscreenSwitched().unsubscribe(ObjectId{});
    Screen::fullscreenSwitched().subscribe(ObjectId{},
                                           [](bool on) { StoredKeys::Fullscreen.set(on ? 1 : 0); });
}

std::string SettingsMenu::percentText(float fraction) {
    return std::to_string(static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 100))) + "%";
}

std::string SettingsMenu::onOffText(bool on) {
    return on ? "ON" : "OFF";
}

// The pose taken as level, as the angle the phone was turned by: "0°", "12° L", "7° R".
std::string SettingsMenu::levelText(float level) {
    float degrees = std::asin(std::clamp(level, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    int whole = static_cast<int>(std::lround(std::fabs(degrees)));
    if (whole == 0) return "0\u00b0";
    return std::to_string(whole) + "\u00b0 " + (degrees < 0 ? "L" : "R");
}

void SettingsMenu::onEnable() {
    closing_ = false;
    backHere_ = false;
    keysWereShown_ = false;
    // A scene without a key-remapping panel does not show the button that would open it.
    setActive(keysButton, keysPanel.get() != nullptr);
    Refresh();
}

void SettingsMenu::Refresh() {
    setText(musicValue, percentText(StoredKeys::MusicVolume.get()));
    setText(effectsValue, percentText(StoredKeys::EffectsVolume.get()));
    setText(engineValue, percentText(StoredKeys::EngineVolume.get()));
    setText(muteValue, onOffText(StoredKeys::Muted.get() == 1));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1fx", static_cast<double>(StoredKeys::SteeringSensitivity.get()));
    setText(sensitivityValue, buf);
    float dz = StoredKeys::TiltDeadZone.get();
    setText(deadZoneValue, dz > 0 ? percentText(dz) : "OFF");
    setText(levelValue, levelText(StoredKeys::TiltLevel.get()));
    setText(vsyncValue, onOffText(StoredKeys::VSync.get() == 1));
    setText(qualityValue, StoredKeys::Quality.get() == StoredKeys::kQualityLow ? "LOW" : "HIGH");
    // The window's own state: F11 switches it too.
    setText(fullscreenValue, onOffText(Screen::fullscreen()));
    const int32_t cap = StoredKeys::frameCap();
    const int32_t caps[] = {30, 60, 0};
    for (size_t i = 0; i < capChoices.size() && i < 3; ++i)
        if (Image* img = capChoices[i].get()) img->color = caps[i] == cap ? chosenColor : otherColor;
}

void SettingsMenu::update() {
    Refresh();
    if (!backKeyCloses) return;
    // The keys panel over this one answers the back key itself: a back key that went down while it
    // showed (in the last frame: it may close in this one before this runs) is its own, even when
    // it has closed by the time the key comes up.
    Entity* keys = keysPanel.get();
    const bool keysShown = keys && keys->activeInHierarchy();
    if (Input::getKeyDown("Escape")) backHere_ = !keysShown && !keysWereShown_;
    if (Input::getKeyUp("Escape") && backHere_ && !keysShown) closing_ = true;
    if (Input::getKeyUp("Escape")) backHere_ = false;
    keysWereShown_ = keysShown;
}

// After every frame step, so that the pause under the panel does not take the same back key as its
// own and resume the run.
void SettingsMenu::lateUpdate() {
    if (!closing_) return;
    closing_ = false;
    close();
}

void SettingsMenu::open() {
    setActive(ReturnTo, false);
    entity().setActive(true);
}

void SettingsMenu::close() {
    entity().setActive(false);
    setActive(ReturnTo, true);
}

void SettingsMenu::OnButtonClick(const std::string& ButtonName) {
    const std::string& b = ButtonName;
    StoredKeys::Change change;
    if (b == "Settings") {
        open();
    } else if (b == "SettingsDone") {
        close();
    } else if (b == "MusicDown" || b == "MusicUp") {
        step(StoredKeys::MusicVolume, b == "MusicUp" ? kVolumeStep : -kVolumeStep);
    } else if (b == "EffectsDown" || b == "EffectsUp") {
        step(StoredKeys::EffectsVolume, b == "EffectsUp" ? kVolumeStep : -kVolumeStep);
    } else if (b == "EngineDown" || b == "EngineUp") {
        step(StoredKeys::EngineVolume, b == "EngineUp" ? kVolumeStep : -kVolumeStep);
    } else if (b == "Mute") {
        StoredKeys::Muted.set(StoredKeys::Muted.get() == 1 ? 0 : 1);
    } else if (b == "SensitivityDown" || b == "SensitivityUp") {
        step(StoredKeys::SteeringSensitivity, b == "SensitivityUp" ? kSensitivityStep : -kSensitivityStep);
    } else if (b == "DeadZoneDown" || b == "DeadZoneUp") {
        step(StoredKeys::TiltDeadZone, b == "DeadZoneUp" ? kDeadZoneStep : -kDeadZoneStep);
    } else if (b == "Calibrate") {
        // However the phone is held now reads as level from here on.
        StoredKeys::TiltLevel.set(Input::acceleration().x);
    } else if (b == "Cap30" || b == "Cap60" || b == "CapNone") {
        StoredKeys::FrameCap.set(b == "Cap30" ? 30 : b == "Cap60" ? 60 : 0);
    } else if (b == "VSync") {
        StoredKeys::VSync.set(StoredKeys::VSync.get() == 1 ? 0 : 1);
    } else if (b == "Quality") {
        StoredKeys::Quality.set(StoredKeys::Quality.get() == StoredKeys::kQualityLow
                                    ? StoredKeys::kQualityHigh
                                    : StoredKeys::kQualityLow);
    } else if (b == "Fullscreen") {
        StoredKeys::Fullscreen.set(Screen::fullscreen() ? 0 : 1);
    } else if (b == "Keys") {
        if (Entity* keys = keysPanel.get()) keys->setActive(true);
    } else {
        return;
    }
    applyStored();
    Refresh();
    // The panel's own sound after the change: a mute just lifted is heard at once.
    SoundController::Click("SettingsMenu");
}
