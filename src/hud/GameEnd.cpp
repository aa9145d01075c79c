/*
 * Takes the finished run's figures from the HUD, stores the cash and any new best distance, then
 * plays the scorecard as a small state machine. start() does all the reading and storing, so
 * update() only animates towards targets that are already fixed. Each state counts one row up and
 * hands over to the next when that row shows its target; the last one reveals the buttons and
 * raises showAds. The rows run on frames, not on elapsed time.
 */
#include "hud/GameEnd.h"

#include "hud/Zub_IngameUiControl.h"
#include "progress/StoredKeys.h"
#include "progress/TotalCoins.h"

using namespace rr;

void GameEnd::describe(Describe<GameEnd>& d) {
    d.staticState(&GameEnd::showAds);
    d.field("TargetCoinsCount", &GameEnd::TargetCoinsCount);
    d.field("TargetScoreCount", &GameEnd::TargetScoreCount);
    d.field("TargetBestDistanceCount", &GameEnd::TargetBestDistanceCount);
    d.field("TargetDistanceCount", &GameEnd::TargetDistanceCount);
    d.field("toreachCoins", &GameEnd::toreachCoins);
    d.field("toreachScore", &GameEnd::toreachScore);
    d.field("toreachBestDistance", &GameEnd::toreachBestDistance);
    d.field("toreachDistance", &GameEnd::toreachDistance);
    d.field("valueForScore", &GameEnd::valueForScore);
    d.field("ValueForBestScore", &GameEnd::ValueForBestScore);
    d.field("valueForCoins", &GameEnd::valueForCoins);
    d.field("valueForDistance", &GameEnd::valueForDistance);
    d.field("finalDistance", &GameEnd::finalDistance);
    d.field("finalCoins", &GameEnd::finalCoins);
    d.field("finalScore", &GameEnd::finalScore);
    d.field("bestDistance", &GameEnd::bestDistance);
    d.field("buttonGroup", &GameEnd::buttonGroup);
    d.field("newSticker", &GameEnd::newSticker);
    d.enumField("presentstate", &GameEnd::presentstate,
                {"show_coins", "show_score", "show_distance", "show_bestdistance", "show_buttons", "None"});
    d.field("isAchivedNewBest", &GameEnd::isAchivedNewBest);
}
RR_REGISTER_COMPONENT(GameEnd)

void GameEnd::awake() {
    // Hidden as the scorecard appears, before its first frame is drawn: the sticker shows only once
    // the run is known to be a best, and with the buttons.
    if (Entity* b = buttonGroup.get()) b->setActive(false);
    if (Entity* s = newSticker.get()) s->setActive(false);
}

// Call this once per run: FinalScoreCount() adds to the stored total, so a second pass would bank
// the same cash again. The state is set last, once all four targets are in place.
void GameEnd::start() {
    // The run's cash and its best distance are banked together or not at all.
    StoredKeys::Change bank;
    TotalCoins();
    FinalScoreCount();
    FinalDistance();
    BestDistance();
    presentstate = scorecardstates::show_coins;
    if (Entity* b = buttonGroup.get()) b->setActive(false);
    if (Entity* s = newSticker.get()) s->setActive(false);
}

// The coins row shows the run's kill count; the cash goes to the score row. Without a HUD the
// target is 0, and the row finishes on its first frame.
void GameEnd::TotalCoins() {
    Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.need("GameEnd.TotalCoins");
    toreachCoins = TargetCoinsCount = hud ? static_cast<float>(hud->inGameKillsCount) : 0;
}

void GameEnd::FinalScoreCount() {
    Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.need("GameEnd.FinalScoreCount");
    toreachScore = TargetScoreCount = hud ? static_cast<float>(hud->inGameCashCount) : 0;
    // The sum is made in 64 bits, so adding the run's cash cannot overflow the 32-bit range on the
    // way to set().
    StoredKeys::TotalCoins.set(int64_t{StoredKeys::TotalCoins.get()} +
                               static_cast<int64_t>(TargetScoreCount));
    // The menu's wallet shows them flying in.
    ::TotalCoins::banked(static_cast<int64_t>(TargetScoreCount));
}

void GameEnd::FinalDistance() {
    Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.need("GameEnd.FinalDistance");
    toreachDistance = TargetDistanceCount = hud ? static_cast<float>(hud->inGameDistance) : 0;
}

// The stored best is rounded because countUp() compares a whole number with its target: a target
// of 812.4 would never be matched and the buttons would never appear. The record test uses the
// unrounded value and is strict, so equalling the best earns no sticker. Without a HUD the row
// still counts up to the stored best.
void GameEnd::BestDistance() {
    float stored = StoredKeys::BestDistance.get();
    toreachBestDistance = static_cast<float>(roundToInt(stored));
    Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.get();
    if (hud && stored < static_cast<float>(hud->inGameDistance)) {
        isAchivedNewBest = true;
        toreachBestDistance = TargetBestDistanceCount = static_cast<float>(hud->inGameDistance);
        StoredKeys::BestDistance.setWhole(hud->inGameDistance);
    }
}

bool GameEnd::countUp(float& value, float target, const Ref<Text>& text, const char* suffix) {
    // Each frame closes a tenth of the gap, so a target of 100 gives 10, 19, 27.1 and so on. The
    // value itself only creeps towards the target; the row ends when the rounded figure equals it,
    // here after about 51 frames.
    value = value + (target - value) * kCountUpFactor;
    int32_t shown = roundToInt(value);
    if (Text* t = text.get()) t->text = std::to_string(shown) + suffix;
    return static_cast<float>(shown) == target;
}

void GameEnd::update() {
    // At most one state is handled per frame, so even a row with target 0 takes a frame of its own
    // before the next begins.
    switch (presentstate) {
    case scorecardstates::show_coins:
        if (countUp(valueForCoins, toreachCoins, finalCoins, "")) presentstate = scorecardstates::show_score;
        break;
    case scorecardstates::show_score:
        if (countUp(valueForScore, toreachScore, finalScore, ""))
            presentstate = scorecardstates::show_distance;
        break;
    case scorecardstates::show_distance:
        if (countUp(valueForDistance, toreachDistance, finalDistance, "  M"))
            presentstate = scorecardstates::show_bestdistance;
        break;
    case scorecardstates::show_bestdistance:
        if (countUp(ValueForBestScore, toreachBestDistance, bestDistance, "  M"))
            presentstate = scorecardstates::show_buttons;
        break;
    case scorecardstates::show_buttons:
        if (isAchivedNewBest)
            if (Entity* s = newSticker.get()) s->setActive(true);
        if (Entity* b = buttonGroup.get()) b->setActive(true);
        if (showAds.hasSubscribers()) showAds.raise();
        // Moving to None in the same frame keeps the reveal and the notification from repeating on
        // later updates.
        presentstate = scorecardstates::None;
        break;
    case scorecardstates::None:
        break;
    }
}

// This and the two setters below write the text only. The running value stays as it was, so a row
// still counting overwrites the number on its next update.
void GameEnd::ChangeCoinsCount(int n) {
    if (Text* t = finalCoins.get()) t->text = std::to_string(n);
}
void GameEnd::ChangeScoreCount(int n) {
    if (Text* t = finalScore.get()) t->text = std::to_string(n);
}
void GameEnd::ChangeDistance(int n) {
    if (Text* t = finalDistance.get()) t->text = std::to_string(n);
}
