/*
 * Tracks a scene's enabled pop-ups in the order they opened, so the last in the list is the
 * topmost.
 */
#include "platform/ui/pop_up.h"

#include "platform/core/entity.h"
#include "platform/ui/button.h"

namespace rr {

void PopUp::describe(Describe<PopUp>& d) {
    d.field("cancel", &PopUp::cancel);
}
RR_REGISTER_COMPONENT(PopUp)

PopUp::~PopUp() {
    LiveList<PopUp>::leaveInOrder(slot_);
}

void PopUp::onEnable() {
    LiveList<PopUp>::of(scene()).add(this, slot_);
}

void PopUp::onDisable() {
    LiveList<PopUp>::leaveInOrder(slot_);
}

PopUp* PopUp::topmost(const Scene& scene) {
    const std::vector<PopUp*>& open = LiveList<PopUp>::in(scene);
    return open.empty() ? nullptr : open.back();
}

// The walk starts at the entity itself, so a pop-up holds its own entity as well as everything
// below it.
bool PopUp::holds(const Entity& e) const {
    for (const Entity* at = &e; at; at = at->parent())
        if (at == &entity()) return true;
    return false;
}

void PopUp::back() {
    Button* b = cancel.get();
    // A cancel button that cannot be used must not block closing.
    if (b && b->isActiveAndEnabled() && b->isInteractable())
        b->click();
    else
        entity().setActive(false);
}

} // namespace rr
