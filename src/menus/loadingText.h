#pragma once
// A loading caption that cycles through its texts, five a second.
#include <string>
#include <vector>

#include "platform/scene/describe.h"
#include "platform/ui/text.h"

class loadingText : public rr::ComponentOf<loadingText> {
    RR_COMPONENT(loadingText)
  public:
    rr::Ref<rr::Text> loading;
    std::vector<std::string> TextArray;

    void update() override;

  private:
    float index = 0;
    float speed = 5;
};
