/*
 * Code and scene data both end up in one coroutine, which appends a letter, then waits a frame and
 * the pause before the next.
 */
#include "presentation/AutoType.h"

#include "platform/core/log.h"
#include "platform/ui/utf8.h"

using namespace rr;

void AutoType::describe(Describe<AutoType>& d) {
    d.field("letterPause", &AutoType::letterPause);
    d.field("message", &AutoType::message);
    d.field("typeOnEnable", &AutoType::typeOnEnable);
    d.field("autoMessage", &AutoType::autoMessage);
}
RR_REGISTER_COMPONENT(AutoType)

void AutoType::typeText(Text* txt, const std::string& messg) {
    message = messg;
    if (!txt) {
        logLine("AutoType.typeText on " + entity().path() + " was given no text to type into");
        return;
    }
    txt->text.clear();
    // Decoding first gives the routine its own letters, so a later change to message does not
    // alter what it types.
    startSequence(typing(txt, decodeUtf8(message)));
}

// Both parameters are held by value because the coroutine outlives the call that started it.
TimedSequence AutoType::typing(Ref<Text> txt, std::u32string letters) {
    for (char32_t letter : letters) {
        Text* t = txt.get();
        if (!t) co_return; // the text went with its widget
        t->text += encodeUtf8(letter);
        co_await NextFrame{};
        co_await WaitSeconds{letterPause};
    }
}

void AutoType::onEnable() {
    if (!typeOnEnable) return;
    // Shown again: start over rather than type a second copy over the first.
    stopAllSequences();
    typeText(typeOnEnable.get(), autoMessage);
}
