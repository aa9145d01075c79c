/*
 * Steps a fractional index through the captions and shows the one it rounds to.
 */
#include "menus/loadingText.h"

#include "platform/core/math.h"
#include "platform/core/time.h"

using namespace rr;

void loadingText::describe(Describe<loadingText>& d) {
    d.field("loading", &loadingText::loading);
    d.field("TextArray", &loadingText::TextArray).nonEmpty();
}
RR_REGISTER_COMPONENT(loadingText)

void loadingText::update() {
    if (TextArray.empty()) return;
    int32_t r = roundToInt(index);
    if (r >= 0 && static_cast<size_t>(r) < TextArray.size())
        if (Text* t = loading.get()) t->text = TextArray[static_cast<size_t>(r)];
    index += speed * Time::deltaTime();
    // With four texts the index runs 0 to 3, so the first and last show about half as long.
    if (index > static_cast<float>(TextArray.size()) - 1) index = 0;
}
