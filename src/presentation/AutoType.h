#pragma once
// A typewriter: reveals a message in a UI text one character at a time, each letter followed by
// one frame and `letterPause` seconds of game time.
//
// From code: typeText(text, message). From scene data alone (the menu's credits): give
// "typeOnEnable" (the UI text) and "autoMessage"; each time the component is enabled (its panel
// shown) the text is emptied and the message typed from its first letter again (a routine still
// typing, from an earlier showing or from typeText, ends first):
//
//     { "type": "AutoType", "letterPause": 0.05,
//       "typeOnEnable": "/Canvas/Credits/Body:Text", "autoMessage": "Design and code\nRoad Rot team" }
//
// Without "typeOnEnable" nothing types by itself.
#include <string>

#include "platform/scene/describe.h"
#include "platform/ui/text.h"

class AutoType : public rr::ComponentOf<AutoType> {
    RR_COMPONENT(AutoType)
  public:
    float letterPause = 0.2f; // seconds of game time between letters
    std::string message;      // the text being typed

    // Scene data's way in: what to type, and into which text, whenever the component is enabled.
    rr::Ref<rr::Text> typeOnEnable;
    std::string autoMessage;

    // Empties `txt` and types `messg` into it letter by letter. Each call starts a routine of its
    // own: calling again empties the text once more while an earlier routine goes on appending its
    // own letters. A character is a whole UTF-8 sequence, so the text is never cut inside a letter.
    void typeText(rr::Text* txt, const std::string& messg);

    void onEnable() override;

  private:
    rr::TimedSequence typing(rr::Ref<rr::Text> txt, std::u32string letters);
};
