#pragma once
// The free hold points on the vehicle's flanks, one list per side. Smart zombies take a point when
// they start and give it back when they go, so no two zombies share one.
#include <vector>

#include "platform/scene/describe.h"

// Rebuilds a side's list from every active entity carrying that side's tag.
void collectHoldPoints(rr::Scene& scene, const char* tag, std::vector<rr::EntityRef>& list);

class ZombiestargetLeft : public rr::ComponentOf<ZombiestargetLeft> {
    RR_COMPONENT(ZombiestargetLeft)
  public:
    static inline std::vector<rr::EntityRef> Avalabletargets;
    void onEnable() override { AddAllEnemies(); }
    void AddAllEnemies();
};

class ZombiestargetRight : public rr::ComponentOf<ZombiestargetRight> {
    RR_COMPONENT(ZombiestargetRight)
  public:
    static inline std::vector<rr::EntityRef> Avalabletargets;
    void onEnable() override { AddAllEnemies(); }
    void AddAllEnemies();
};
