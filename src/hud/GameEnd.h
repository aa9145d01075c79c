#pragma once
// The end-of-run scorecard: reads the run's counters once, banks the cash, records a new best
// distance, then counts its four rows up one after the other, frame by frame (so it finishes even
// while game time stands still), and finally reveals the menu's buttons and the new-best sticker.
#include "platform/core/notification.h"
#include "platform/scene/describe.h"
#include "platform/ui/text.h"

enum class scorecardstates {
    show_coins = 0,
    show_score = 1,
    show_distance = 2,
    show_bestdistance = 3,
    show_buttons = 4,
    None = 5
};

class GameEnd : public rr::ComponentOf<GameEnd> {
    RR_COMPONENT(GameEnd)
  public:
    // Share of the gap a row closes each frame.
    static constexpr float kCountUpFactor = 0.1f;

    float TargetCoinsCount = 0;
    float TargetScoreCount = 0;
    float TargetBestDistanceCount = 0;
    float TargetDistanceCount = 0;
    float valueForScore = 0;
    float ValueForBestScore = 0;
    float valueForCoins = 0;
    float valueForDistance = 0;
    rr::Ref<rr::Text> finalDistance;
    rr::Ref<rr::Text> finalCoins;
    rr::Ref<rr::Text> finalScore;
    rr::Ref<rr::Text> bestDistance;
    rr::EntityRef buttonGroup;
    rr::EntityRef newSticker;
    scorecardstates presentstate = scorecardstates::show_coins;
    // Raised once when the buttons are revealed, with no sender and no event data.
    static inline rr::Notification<> showAds;

    void awake() override;
    void start() override;
    void update() override;

    void TotalCoins();
    void FinalScoreCount();
    void FinalDistance();
    void BestDistance();
    void ChangeCoinsCount(int newCoinCount);
    void ChangeScoreCount(int newScoreCount);
    void ChangeDistance(int newDistance);

  private:
    // One frame of a row's count-up; true once it shows its target.
    static bool countUp(float& value, float target, const rr::Ref<rr::Text>& text, const char* suffix);

    float toreachCoins = 0;
    float toreachScore = 0;
    float toreachBestDistance = 0;
    float toreachDistance = 0;
    bool isAchivedNewBest = false;
};
