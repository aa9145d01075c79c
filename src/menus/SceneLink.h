#pragma once
// A way to another scene: a button bound to Load, showing its entity (loadOnEnable), or the back
// key (onBackKey). The back key first closes whichever panel of closeFirst shows, and only leaves
// when none does.
#include <string>
#include <vector>

#include "platform/scene/describe.h"

class SceneLink : public rr::ComponentOf<SceneLink> {
    RR_COMPONENT(SceneLink)
  public:
    std::string sceneName;
    bool loadOnEnable = false;
    bool onBackKey = false;
    std::vector<rr::EntityRef> closeFirst;

    void validate(std::vector<std::string>& problems) const override;
    void onEnable() override;
    void update() override;
    void Load();
};
