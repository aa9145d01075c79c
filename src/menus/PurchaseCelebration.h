#pragma once
// The moment a showroom sells: a chime, a flash over the page's card that fades at once and a swell
// of the price (which now reads as unlocked), so the purchase is felt as well as seen. It changes
// nothing of the sale itself; the showroom's buy pop-up calls it once the sale is made.
#include <string>

#include "platform/scene/describe.h"
#include "platform/ui/image.h"

class PurchaseCelebration : public rr::ComponentOf<PurchaseCelebration> {
    RR_COMPONENT(PurchaseCelebration)
  public:
    rr::EntityRef pulse;      // swells and settles back (the price)
    rr::Ref<rr::Image> flash; // flares and fades (over the card)
    std::string cue = "Purchase";
    float seconds = 0.6f;    // how long the celebration lasts
    float pulseScale = 1.3f; // the swell at its height
    float flashAlpha = 0.7f; // the flash at the sale

    // Starts the celebration again from its beginning.
    void Celebrate();
    // The celebration on the showroom panel `panel`, if it has one.
    static void on(const rr::EntityRef& panel);

    void start() override;
    void update() override;
    void onDisable() override;

    // Seconds since the sale while it shows; below 0 when nothing is being celebrated.
    float elapsed() const { return elapsed_; }

  private:
    void show();
    float elapsed_ = -1;
};
