#pragma once
// Sound clips and the sources that play them. Without a sound device (headless, tests) sources keep
// their whole state (volume, pitch, what was played) and simply make no noise.
#include <string>
#include <vector>

#include "platform/scene/describe.h"

namespace rr {

// A sound clip, named in scene data by its cue name ("Bullet1", "crash", ...).
struct AudioClip {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

template <> struct ValueTraits<AudioClip> {
    static ValueType type() {
        ValueType t(ValueKind::Asset);
        t.getName = [](const void* p) { return static_cast<const AudioClip*>(p)->name; };
        t.setName = [](void* p, const std::string& n) {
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
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;

    void awake() override;
    void play();
    void stop();
    // Plays the clip once on top of whatever this source plays, at volume x volumeScale.
    void playOneShot(const AudioClip& c, float volumeScale = 1.0f);
    bool isPlaying() const;

    // What this source has been asked to play, oldest first (one-shots and play() alike).
    const std::vector<std::string>& played() const { return played_.value; }

  private:
    bool playing_ = false;
    Fresh<std::vector<std::string>> played_;
};

} // namespace rr
