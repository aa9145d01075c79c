#include "presentation/AntiAliasDisable.h"

#include "platform/core/entity.h"
#include "platform/render/anti_aliasing.h"
#include "platform/render/camera.h"

using namespace rr;

void AntiAliasDisable::describe(Describe<AntiAliasDisable>&) {}
RR_REGISTER_COMPONENT(AntiAliasDisable)

void AntiAliasDisable::start() {
    // No main camera, or one without the pass: there is nothing to switch off.
    if (Camera* cam = Camera::main(scene()))
        if (auto* aa = cam->entity().getComponent<AntiAliasing>()) aa->setEnabled(false);
}
