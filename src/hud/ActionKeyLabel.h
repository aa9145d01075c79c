#pragma once
// A caption that names the keys the player bound: the Text on its entity reads `format` with every
// "{Action}" in it replaced by that action's key ("FIRE  {FireFrontLeft}" reads "FIRE  1"), in
// capitals unless `capitals` is off, the arrow keys as arrows when `arrows` is on, and follows a
// new binding at once.
#include <cstdint>
#include <string>

#include "platform/scene/describe.h"

class ActionKeyLabel : public rr::ComponentOf<ActionKeyLabel> {
    RR_COMPONENT(ActionKeyLabel)
  public:
    std::string format;
    bool capitals = true;
    bool arrows = false;

    void onEnable() override { refresh(); }
    void update() override { refresh(); }
    // The caption as it reads now.
    std::string caption() const;

  private:
    void refresh();
    // The caption as last worked out, and what it was worked out from: a frame compares these
    // rather than looking each action up again.
    struct Made {
        std::string format, caption;
        bool capitals = false, arrows = false;
        uint64_t keys = 0;
        bool valid = false;
    };
    Made made_;
};
