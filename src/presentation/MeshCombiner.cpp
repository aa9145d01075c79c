#include "presentation/MeshCombiner.h"

#include "platform/core/entity.h"
#include "platform/render/static_batch.h"

using namespace rr;

void MeshCombiner::describe(Describe<MeshCombiner>&) {}
RR_REGISTER_COMPONENT(MeshCombiner)

void MeshCombiner::start() {
    // The batch builds itself when it starts, before the next frame is drawn.
    if (!entity().getComponent<StaticBatch>()) entity().addComponent<StaticBatch>();
}
