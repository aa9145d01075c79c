#pragma once
// CanvasGroup: settings for a whole branch of widgets. Its alpha multiplies every widget below it
// (groups inside groups multiply); with "interactable" off nothing below reacts to pointers or
// shortcuts; with "blocksRaycasts" off pointers pass through everything below to what is behind.
#include "platform/scene/describe.h"

namespace rr {

class CanvasGroup : public ComponentOf<CanvasGroup> {
    RR_COMPONENT(CanvasGroup)
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    ~CanvasGroup() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace rr
