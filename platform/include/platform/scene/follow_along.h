#pragma once
// FollowAlong: keeps its entity level with the entity tagged targetTag on the chosen world axes
// (x, y, z), and where it was placed on the others. Scene data uses it for an anchor that travels
// down the road with the vehicle but stays on the centre line and the road surface, so that what is
// placed from it lands beside the road wherever the vehicle steers.
#include <string>
#include <vector>

#include "platform/scene/describe.h"

namespace rr {

class FollowAlong : public ComponentOf<FollowAlong> {
    RR_COMPONENT(FollowAlong)
  public:
    std::string targetTag = "Player";
    std::vector<Flag> axes{false, false, true};

    void start() override;
    void update() override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    void follow();
    EntityRef target_;
};

} // namespace rr
