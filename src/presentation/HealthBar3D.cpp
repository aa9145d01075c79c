/*
 * Each late update sizes the fill from the source image, then places and turns the whole bar.
 */
#include "presentation/HealthBar3D.h"

#include "platform/render/camera.h"

using namespace rr;

void HealthBar3D::describe(Describe<HealthBar3D>& d) {
    d.field("source", &HealthBar3D::source);
    d.field("fill", &HealthBar3D::fill);
    d.field("width", &HealthBar3D::width);
    d.field("head", &HealthBar3D::head);
    d.field("above", &HealthBar3D::above);
}
RR_REGISTER_COMPONENT(HealthBar3D)

void HealthBar3D::lateUpdate() {
    Entity* f = fill.get();
    // Without a fill or source the bar also stops following and turning.
    if (!f || !source) return;
    float amount = source->fillAmount();
    // Shrinks towards its left end, as a bar drains.
    f->setLocalScale({std::max(amount, 0.001f), 1, 1});
    // Half the lost width keeps the left end still: width 0.8 at 0.5 shifts by -0.2.
    f->setLocalPosition({-width * 0.5f * (1 - amount), 0, 0});
    if (Entity* h = head.get()) entity().setPosition(h->position() + Vec3{0, above, 0});
    if (Camera* cam = Camera::main(scene())) entity().setRotation(cam->entity().rotation());
}
