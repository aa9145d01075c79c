/*
 * Drives a price swell and a card flash from one clock, elapsed_. Celebrate sets it to 0, update
 * advances it, and show turns it into a size and an alpha. Below 0 means idle, which show draws as
 * the finished state.
 */
#include "menus/PurchaseCelebration.h"

#include <algorithm>
#include <numbers>

#include "platform/core/time.h"
#include "presentation/SoundController.h"

using namespace rr;

void PurchaseCelebration::describe(Describe<PurchaseCelebration>& d) {
    d.field("pulse", &PurchaseCelebration::pulse);
    d.field("flash", &PurchaseCelebration::flash);
    d.field("cue", &PurchaseCelebration::cue);
    d.field("seconds", &PurchaseCelebration::seconds);
    d.field("pulseScale", &PurchaseCelebration::pulseScale);
    d.field("flashAlpha", &PurchaseCelebration::flashAlpha);
    d.op("Celebrate", &PurchaseCelebration::Celebrate);
}
RR_REGISTER_COMPONENT(PurchaseCelebration)

void PurchaseCelebration::on(const EntityRef& panel) {
    if (Entity* e = panel.get())
        if (auto* c = e->getComponent<PurchaseCelebration>()) c->Celebrate();
}

void PurchaseCelebration::Celebrate() {
    elapsed_ = 0;
    show();
    if (!cue.empty())
        if (SoundController* s = SoundController::Static.need("PurchaseCelebration"))
            s->playSoundFromName(cue);
}

void PurchaseCelebration::start() {
    show();
}

void PurchaseCelebration::update() {
    if (elapsed_ < 0) return;
    // Menu time: a celebration plays out whatever the game's time scale.
    elapsed_ += Time::unscaledDeltaTime();
    // Back to idle before the last show, which then draws the resting pose.
    if (elapsed_ >= seconds) elapsed_ = -1;
    show();
}

void PurchaseCelebration::onDisable() {
    // Leaving the page ends the show: it comes back with its price at its own size.
    elapsed_ = -1;
    show();
}

void PurchaseCelebration::show() {
    // The test on seconds also keeps the division from a zero length.
    float t = elapsed_ < 0 || seconds <= 0 ? 1 : std::clamp(elapsed_ / seconds, 0.0f, 1.0f);
    // The swell is over before the flash: with 0.6 seconds it peaks at about 0.19 and is gone by
    // 0.375.
    float swell = std::sin(std::numbers::pi_v<float> * std::min(1.0f, t * 1.6f));
    float size = 1 + (pulseScale - 1) * swell;
    if (Entity* p = pulse.get()) p->setLocalScale({size, size, 1});
    float fade = 1 - t;
    // Squared to drop quickly: halfway through, 0.7 is down to 0.175.
    if (Image* f = flash.get()) f->alpha = flashAlpha * fade * fade;
}
