#include "hud/BestDistanceLabel.h"

#include "platform/storage/stored_settings.h"
#include "platform/ui/text.h"

using namespace rr;

void BestDistanceLabel::describe(Describe<BestDistanceLabel>&) {}
RR_REGISTER_COMPONENT(BestDistanceLabel)

void BestDistanceLabel::start() {
    if (Text* t = entity().getComponent<Text>())
        t->text = "BEST " +
                  std::to_string(roundToInt(StoredSettings::current().getFloat("BestDistance", 0))) + " m";
}
