#pragma once
// The ears of the scene. Its enabled flag is the game's mute switch: while the scene has listeners
// and none of them is on, nothing is heard but the sources marked heardWhileMuted (music, which its
// player ducks instead); switched on again, every sound that is still playing is heard again. A
// scene with no listener at all is heard.
#include "platform/scene/describe.h"

namespace rr {

class AudioListener : public ComponentOf<AudioListener> {
    RR_COMPONENT(AudioListener)
  public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) : ComponentOf<AudioListener>(other) {}
    ~AudioListener() override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace rr
