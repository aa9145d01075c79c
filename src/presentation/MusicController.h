#pragma once
// The scene's music: a theme the synthesiser writes from the scene's numbers, looped on one audio
// source under the effects. It follows the stored music volume at once (so a settings panel only
// stores it), rises while a boost runs and ducks while the game stands still (the pause, the
// scorecard), every change eased so none is heard as a step. The theme is rendered on the clip
// library's worker; the music starts when it is ready and no frame waits for it. Without a sound
// device nothing is rendered, and the music is silent as every other sound is.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/describe.h"

class MusicController : public rr::ComponentOf<MusicController> {
    RR_COMPONENT(MusicController)
  public:
    rr::Ref<rr::AudioSource> source; // the looping source the theme plays on
    // The theme (see platform/audio/music.h): tempo, key, mode, drive, loop length and seed.
    int32_t tempo = 120;
    int32_t key = 45;
    bool minor = true;
    int32_t drive = 50;
    int32_t bars = 8;
    int32_t seed = 1;
    float level = 0.35f;      // the source's volume at full music volume: how far under the effects
    float boostGain = 1.5f;   // the rise while a boost runs
    float pauseGain = 0.3f;   // the duck while the time scale is 0
    float fadeSeconds = 0.3f; // how quickly the level follows a change (unscaled time)
    // Whether a boost runs: the HUD, which runs the boosts and sits above this folder, answers once
    // it has started. Without an answer nothing boosts.
    static inline std::function<bool()> boosting;

    void start() override;
    void update() override;
    void validate(std::vector<std::string>& problems) const override;

    // The volume the music is easing towards now.
    float targetVolume() const;
    // The clip name of the theme.
    std::string clipName() const;

  private:
    std::string clip_;
    float current_ = 0;
    bool started_ = false;
};
