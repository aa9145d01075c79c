#pragma once
// A caption that names the keys the player bound: the Text on its entity reads `format` with every
// "{Action}" in it replaced by that action's key ("FIRE  {FireFrontLeft}" reads "FIRE  1"), in
// capitals unless `capitals` is off, the arrow keys as arrows when `arrows` is on, and follows a
// new binding at once. While the player plays by touch (Input::playedByTouch) key names mean
// nothing: it reads `touchFormat` as written, or where that is empty the format without its keys
// ("FIRE  {FireFrontLeft}" reads "FIRE", "{Nitrous}" nothing), and follows a change of mode at once.
#include <cstdint>
#include <string>

#include "platform/scene/describe.h"

class ActionKeyLabel : public rr::ComponentOf<ActionKeyLabel> {
    RR_COMPONENT(ActionKeyLabel)
  public:
    std::string format;
    std::string touchFormat;
    bool capitals = true;
    bool arrows = false;

    void onEnable() override { refresh(); }
    void update() override { refresh(); }
    // The caption as it reads now.
    std::string caption() const;
    // The format with every "{Action}" taken out, without spaces at its ends and with each run of
    // spaces between words as one.
    static std::string withoutKeys(const std::string& format);

  private:
    void refresh();
    // The caption as last worked out, and what it was worked out from: a frame compares these
    // rather than looking each action up again.
    struct Made {
        std::string format, touchFormat, caption;
        bool capitals = false, arrows = false, byTouch = false;
        uint64_t keys = 0;
        bool valid = false;
    };
    Made made_;
};
