#pragma once
// Sound clips and the sources that play them. Without a sound device (headless, tests) sources keep
// their whole state (volume, pitch, what was played, how long it sounds) and simply make no noise.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/clip_library.h"
#include "platform/scene/describe.h"

namespace rr {

namespace audio_internal {
void applyListener();
}

// A sound clip, named in scene data by its cue name ("Bullet1", "crash", ...).
struct AudioClip {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

template <> struct ValueTraits<AudioClip> {
    static ValueType type() {
        ValueType t(ValueKind::Asset);
        t.assetKind = "sound clip";
        t.getName = [](const void* p) { return static_cast<const AudioClip*>(p)->name; };
        // An unknown name is logged here, at load, and later plays nothing: a missing sound is no
        // reason to refuse a scene.
        t.setName = [](void* p, const std::string& n) {
            if (!n.empty()) ClipLibrary::check(n);
            static_cast<AudioClip*>(p)->name = n;
            return std::string();
        };
        return t;
    }
};

class AudioSource : public ComponentOf<AudioSource> {
    RR_COMPONENT(AudioSource)
  public:
    AudioClip clip;
    float volume = 1; // 0 is silent but keeps playing
    float pitch = 1;  // speed and pitch together
    bool loop = false;
    bool playOnAwake = false; // plays each time the source is switched on
    // Music: the listener's mute switch (the pause) leaves it playing, for its player to duck.
    bool heardWhileMuted = false;
    // Whose volume control it answers to ("effects", "music", "engine").
    AudioGroup group = AudioGroup::Effects;

    // The most one-shots a source layers at once; one more drops the oldest.
    static constexpr size_t kMaxOneShots = 4;

    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    void onEnable() override;
    void onDisable() override;
    // Plays `clip` from its start (looping while `loop`), in place of what it played before.
    // A source that is switched off records the request and stays silent.
    void play();
    // Silences the clip and every one-shot.
    void stop();
    // Plays the clip once on top of whatever this source plays, at volume x volumeScale.
    void playOneShot(const AudioClip& c, float volumeScale = 1.0f);
    // True while the source's clip or any of its one-shots still sounds.
    bool isPlaying() const;

    // What this source has been asked to play, oldest first (one-shots and play() alike).
    const std::vector<std::string>& played() const { return played_.value; }
    // The gain its own clip is heard at now (a one-shot at that times its volume scale): its volume
    // times its group's gain, 0 while the player's mute or the listeners' switch holds it quiet. The
    // same with a device or without.
    float heardGain() const;

  private:
    friend class Audio;
    friend void audio_internal::applyListener();
    struct Voice {
        std::string name;
        const Clip* clip = nullptr; // without a device: looked up once the length is needed
        unsigned device = 0;        // the device's voice; 0 without one, when the time is counted instead
        double position = 0;        // seconds into the clip, counted when there is no device's voice
        float volumeScale = 1;
        bool loops = false;
        bool fresh = true; // started since the last refresh: that frame's time is not its own
    };

    bool startVoice(Voice& v, const AudioClip& c, float volumeScale, bool loops);
    void apply(const Voice& v) const;
    // Advances the voice by dt; false once it has ended.
    bool advance(Voice& v, float dt) const;
    static void silence(Voice& v);
    // Brings the device in line with the fields, and drops what has ended (Audio::update).
    void refresh(float dt);
    // Brings the gain of every voice in line with the fields and the mute switch.
    void applyAll() const;

    Fresh<Voice> own_;
    Fresh<bool> ownPlaying_;
    Fresh<std::vector<Voice>> oneShots_;
    Fresh<std::vector<std::string>> played_;
};

} // namespace rr
