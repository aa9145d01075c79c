/*
 * Remembers the button's normal look in start() and switches between it and the spent look in
 * lateUpdate(), touching the components only when the state changes.
 */
#include "hud/NitrousButtonLook.h"

#include "hud/Zub_IngameUiControl.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

using namespace rr;

void NitrousButtonLook::describe(Describe<NitrousButtonLook>& d) {
    d.field("spentColor", &NitrousButtonLook::spentColor);
    d.field("spentAlpha", &NitrousButtonLook::spentAlpha);
    d.field("labels", &NitrousButtonLook::labels);
}
RR_REGISTER_COMPONENT(NitrousButtonLook)

void NitrousButtonLook::start() {
    if (Button* b = entity().getComponent<Button>()) normalColor_ = b->normalColor;
    if (Image* i = entity().getComponent<Image>()) normalAlpha_ = i->alpha;
    // An empty slot still adds an entry, because lateUpdate() pairs labels and labelAlpha_ by
    // index. The list must not grow after this.
    for (const auto& l : labels)
        labelAlpha_.push_back(l ? l->alpha : 1.0f);
}

void NitrousButtonLook::lateUpdate() {
    Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.get();
    // While isN2o is set, a count of 0 doesn't yet read as spent.
    bool now = hud && hud->inGameNitrousCount <= 0 && !hud->isN2o;
    if (now == spent_) return;
    spent_ = now;
    if (Button* b = entity().getComponent<Button>()) b->normalColor = spent_ ? spentColor : normalColor_;
    if (Image* i = entity().getComponent<Image>()) i->alpha = spent_ ? spentAlpha : normalAlpha_;
    for (size_t k = 0; k < labels.size(); ++k)
        if (Text* t = labels[k].get()) t->alpha = spent_ ? labelAlpha_[k] * 0.5f : labelAlpha_[k];
}
