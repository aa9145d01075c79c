#pragma once
// Has the meshes of its entity and everything below it combined into static render batches when it
// starts; those objects must not move on their own afterwards.
#include "platform/scene/describe.h"

class MeshCombiner : public rr::ComponentOf<MeshCombiner> {
    RR_COMPONENT(MeshCombiner)
  public:
    void start() override;
};
