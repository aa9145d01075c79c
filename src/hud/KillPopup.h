#pragma once
// The pop-up of a kill: its cash ("+5", "+15") in floating 3D text above the zombie that died. It
// rides with the vehicle (a clinger dies on its flank, and the camera follows the vehicle), swells
// in at once, rises and fades out over its lifetime, always turned to the camera, and then goes.
#include <string>

#include "platform/scene/describe.h"
#include "platform/ui/text_mesh.h"

class KillPopup : public rr::ComponentOf<KillPopup> {
    RR_COMPONENT(KillPopup)
  public:
    rr::Ref<rr::TextMesh> label;
    float lifetime = 0.8f;  // seconds of game time from the kill until it is gone
    float riseSpeed = 1.6f; // units a second upwards
    float popScale = 1.5f;  // its size at the kill, easing down to 1 over the first fifth of its life
    float fadeFrom = 0.4f;  // share of its life after which it fades out

    // The text the pop-up shows for a kill worth `cash`.
    static std::string textFor(int cash);
    // Clones `popup` (a template with a KillPopup) above `where` for a kill worth `cash`, riding with
    // `rider` when there is one; the clone removes itself after its lifetime.
    static rr::Entity* spawn(rr::Scene& scene, const rr::Entity& popup, rr::Vec3 where, int cash,
                             rr::Entity* rider);

    void start() override;
    void update() override;
    void validate(std::vector<std::string>& problems) const override;

    float age() const { return age_; }

  private:
    void place();
    float age_ = 0;
};
