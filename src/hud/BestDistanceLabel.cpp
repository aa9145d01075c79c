#include "hud/BestDistanceLabel.h"

#include "platform/ui/text.h"
#include "progress/StoredValues.h"

using namespace rr;

void BestDistanceLabel::describe(Describe<BestDistanceLabel>&) {}
RR_REGISTER_COMPONENT(BestDistanceLabel)

void BestDistanceLabel::start() {
    int32_t best = roundToInt(StoredValues::getFloat("BestDistance"));
    // A first run has no best to show: the banner stays away.
    if (best <= 0 && entity().parent()) {
        entity().parent()->setActive(false);
        return;
    }
    if (Text* t = entity().getComponent<Text>()) t->text = "BEST " + std::to_string(best) + " m";
}
