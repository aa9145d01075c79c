/*
 * Describes CanvasGroup's three fields under their own names and tells Canvas that the layout
 * changed whenever a group is enabled, disabled or destroyed.
 */
#include "platform/ui/canvas_group.h"

#include "platform/ui/canvas.h"

namespace rr {

void CanvasGroup::describe(Describe<CanvasGroup>& d) {
    d.field("alpha", &CanvasGroup::alpha);
    d.field("interactable", &CanvasGroup::interactable);
    d.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
RR_REGISTER_COMPONENT(CanvasGroup)

CanvasGroup::~CanvasGroup() {
    Canvas::layoutChanged();
}

void CanvasGroup::onEnable() {
    Canvas::layoutChanged();
}

void CanvasGroup::onDisable() {
    Canvas::layoutChanged();
}

} // namespace rr
