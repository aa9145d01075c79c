#pragma once
// Removes its entity once no camera sees it any more: roadside scenery is streamed in ahead of the
// vehicle and would otherwise pile up behind it for as long as the run lasts.
#include "platform/scene/describe.h"

class RemoveWhenUnseen : public rr::ComponentOf<RemoveWhenUnseen> {
    RR_COMPONENT(RemoveWhenUnseen)
  public:
    void onBecameInvisible() override;
};
