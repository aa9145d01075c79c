#pragma once
// The one place through which the game plays its sound effects: a pool of three one-shot
// sources, the named effect clips, the looping engine note, the boost sound and the mute switch.
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/singleton.h"
#include "platform/scene/describe.h"

class SoundController : public rr::ComponentOf<SoundController> {
    RR_COMPONENT(SoundController)
  public:
    rr::AudioClip ClickSound;
    static inline rr::Singleton<SoundController> Static{"SoundController.Static"};
    std::vector<rr::Ref<rr::AudioSource>> audioSources;
    std::vector<rr::AudioClip> Clips;
    std::vector<std::string> ClipsName;
    rr::Ref<rr::AudioSource> bgSound;
    rr::Ref<rr::AudioSource> Booster;
    rr::Ref<rr::AudioListener> thisListner;

    void start() override;
    void PlayClickSound();
    // The click of the scene's sound controller; `who` names the caller in the one log line that a
    // scene without a sound controller gets.
    static void Click(std::string_view who);
    // Flips the listener's enabled flag: two calls leave the sound as it was.
    void ToggleMute();
    void playSoundFromName(const std::string& clipName);
    void changePitchEngine(float value);
    // Plays the clip once on the first free source of the pool, trying source 2, then 1, then 0.
    void swithAudioSources(const rr::AudioClip& clip);
    void StopSounds();
    // Silences the background source until its entity is activated again.
    void StopBG();

    void validate(std::vector<std::string>& problems) const override;
};
