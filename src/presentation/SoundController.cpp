/*
 * Routes sound effects to a small pool of audio sources and controls the background source and the
 * listener. Named clips and the click sound both end in swithAudioSources, which picks the source
 * to play on. Other code reaches the scene's controller through Static, which start fills in, so a
 * static Click before that finds no controller from this scene.
 */
#include "presentation/SoundController.h"

#include "platform/core/log.h"
#include "progress/TotalCoins.h"

using namespace rr;

namespace {
// The wallet's coin-shop button clicks as every other button does, heard from the start of the
// program on.
[[maybe_unused]] const bool kCoinShopClicks = [] {
    // The constant exists only so that this runs during static initialisation. No controller is
    // needed yet, because Click looks one up when the event fires.
    TotalCoins::coinShopOpened.subscribe(ObjectId{}, [] { SoundController::Click("TotalCoins"); });
    return true;
}();
} // namespace

void SoundController::describe(Describe<SoundController>& d) {
    d.field("ClickSound", &SoundController::ClickSound);
    d.singleton("Static", &SoundController::Static);
    d.field("audioSources", &SoundController::audioSources);
    d.field("Clips", &SoundController::Clips);
    d.field("ClipsName", &SoundController::ClipsName);
    d.field("bgSound", &SoundController::bgSound);
    d.field("Booster", &SoundController::Booster);
    d.field("thisListner", &SoundController::thisListner);
    d.op("PlayClickSound", &SoundController::PlayClickSound);
    d.op("ToggleMute", &SoundController::ToggleMute);
    d.op("playSoundFromName", &SoundController::playSoundFromName);
    d.op("StopSounds", &SoundController::StopSounds);
    d.op("StopBG", &SoundController::StopBG);
}
RR_REGISTER_COMPONENT(SoundController)

void SoundController::start() {
    Static.set(this);
}

void SoundController::validate(std::vector<std::string>& problems) const {
    // swithAudioSources addresses the pool by the fixed indices 0 to 2.
    if (audioSources.size() < 3)
        problems.push_back("audioSources needs three sources, the pool of one-shot players");
    if (Clips.size() != ClipsName.size()) problems.push_back("Clips and ClipsName must have the same length");
}

void SoundController::playSoundFromName(const std::string& clipName) {
    for (size_t i = 0; i < ClipsName.size(); ++i) {
        // The two lists are matched by index, and the first of any duplicate names wins.
        if (ClipsName[i] != clipName) continue;
        // A name without a clip at its index plays nothing and is not logged, as the name itself
        // was found.
        if (i < Clips.size()) swithAudioSources(Clips[i]);
        return;
    }
    logLine("SoundController has no clip named \"" + clipName + "\"");
}

void SoundController::changePitchEngine(float value) {
    // The offset makes 0 a pitch of 1.28; a value of -0.28 gives the clip's natural pitch of 1.
    if (AudioSource* bg = bgSound.get()) bg->pitch = value + 1.28f;
}

void SoundController::swithAudioSources(const AudioClip& clip) {
    if (audioSources.empty()) return;
    // Empty references and sources that are still playing are passed over.
    for (size_t i : {size_t{2}, size_t{1}}) {
        if (i < audioSources.size())
            if (AudioSource* s = audioSources[i].get(); s && !s->isPlaying()) {
                s->playOneShot(clip);
                return;
            }
    }
    // Source 0 is the last resort and is used even while it is playing, so a burst of effects
    // falls to it once the other two are busy.
    if (AudioSource* s = audioSources[0].get()) s->playOneShot(clip);
}

void SoundController::PlayClickSound() {
    swithAudioSources(ClickSound);
}

void SoundController::Click(std::string_view who) {
    if (SoundController* s = Static.need(who)) s->PlayClickSound();
}

void SoundController::ToggleMute() {
    if (AudioListener* l = thisListner.get()) l->setEnabled(!l->enabled());
}

void SoundController::StopSounds() {}

void SoundController::StopBG() {
    // Deactivates the whole entity, so other components on it go inactive as well.
    if (AudioSource* bg = bgSound.get()) bg->entity().setActive(false);
}
