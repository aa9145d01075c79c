/*
 * Keeps the menu's coin text and cached total in step with the store, and plays a flight of coin
 * widgets for coins banked since a wallet last started. Wallet changes go into the store through
 * addToStored(), then UpdateCoins() copies the store into the cache and the text; update() polls
 * the store for changes made elsewhere. banked() gathers amounts in an engine part that start()
 * empties into a flight. startFlight(), stepFlight() and endFlight() share flight_, and during a
 * flight only the text lags: the cache already holds the new total.
 */
#include "progress/TotalCoins.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "progress/StoredKeys.h"

using namespace rr;

void TotalCoins::describe(Describe<TotalCoins>& d) {
    d.field("MainMenuParent", &TotalCoins::MainMenuParent);
    d.field("LoadingMenuParent", &TotalCoins::LoadingMenuParent);
    d.field("PlayerSelectionParent", &TotalCoins::PlayerSelectionParent);
    d.field("ControlselectionMenuParent", &TotalCoins::ControlselectionMenuParent);
    d.field("ByPopupMenuParent", &TotalCoins::ByPopupMenuParent);
    d.field("UnSufficentCoinsMenuParent", &TotalCoins::UnSufficentCoinsMenuParent);
    d.field("LevelSelectionMenuParent", &TotalCoins::LevelSelectionMenuParent);
    d.field("StoreMenuParent", &TotalCoins::StoreMenuParent);
    d.field("InnAppMenuParent", &TotalCoins::InnAppMenuParent);
    d.field("UnsufficentCoinsForPlayerselectionMenu", &TotalCoins::UnsufficentCoinsForPlayerselectionMenu);
    d.singleton("Static", &TotalCoins::Static);
    d.field("TotalCoinstext", &TotalCoins::TotalCoinstext);
    d.field("totalCoins", &TotalCoins::totalCoins);
    d.field("flyingCoins", &TotalCoins::flyingCoins);
    d.field("coinTarget", &TotalCoins::coinTarget);
    d.field("flightDelay", &TotalCoins::flightDelay);
    d.field("flightSeconds", &TotalCoins::flightSeconds);
    d.field("coinInterval", &TotalCoins::coinInterval);
    d.field("landingSwell", &TotalCoins::landingSwell);
    d.op("UpdateCoins", &TotalCoins::UpdateCoins);
    d.op("ClearCoins", &TotalCoins::ClearCoins);
    d.op("OnButtonClic", &TotalCoins::OnButtonClic);
    d.op("DeActive", &TotalCoins::DeActive);
}
RR_REGISTER_COMPONENT(TotalCoins)

namespace {

// What runs banked since a wallet last showed the total: the run's, not the store's (a fresh start
// of the game shows its total as it is).
struct Arriving {
    int64_t amount = 0;
};
// Held by the engine, not by a wallet, so coins banked while no wallet exists wait for the next
// one to start.
Arriving& arrivingCoins() {
    return Engine::current().part<Arriving>();
}

// The centre of a widget's rect in screen pixels.
bool centreOf(const EntityRef& e, float& x, float& y) {
    // An empty reference or an entity without a RectTransform gives false and leaves x and y
    // untouched.
    const Entity* w = e.get();
    const RectTransform* rt = w ? w->getComponent<RectTransform>() : nullptr;
    if (!rt) return false;
    Rect r = rt->worldRect();
    x = r.x + r.width * 0.5f;
    y = r.y + r.height * 0.5f;
    return true;
}

// Eases in and out with no slope at either end: t = 0.25 gives 0.0625 * 2.5 = 0.156, t = 0.5 gives
// 0.5.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace

// Zero and negative amounts are dropped, so the sum cannot shrink.
void TotalCoins::banked(int64_t amount) {
    if (amount > 0) arrivingCoins().amount += amount;
}

int64_t TotalCoins::arriving() {
    return arrivingCoins().amount;
}

void TotalCoins::start() {
    // Must come before the flight starts: it loads totalCoins, which the flight counts up to, and
    // it ends any flight that is running.
    UpdateCoins();
    Static.set(this);
    // Taken and zeroed in one step, so the amount is consumed here even if this wallet has no coin
    // widgets to fly.
    int64_t amount = std::exchange(arrivingCoins().amount, 0);
    // With 500 stored and 120 banked the text starts at 380. The start is held at 0 for a store
    // that now has less than was banked.
    if (amount > 0 && !flyingCoins.empty())
        startFlight(std::max<int64_t>(0, int64_t{totalCoins} - amount), totalCoins);
}

// A disabled wallet gets no more steps, so coins in mid-air are hidden and the target's size
// restored here.
void TotalCoins::onDisable() {
    endFlight();
}

void TotalCoins::update() {
    // Also picks up a wipe by ClearCoins() or the Q key, on the next update.
    if (StoredKeys::TotalCoins.get() != totalCoins) UpdateCoins();
    if (flight_.active) stepFlight(Time::unscaledDeltaTime());
    if (!Application::isDevMode()) return;
    if (Input::getKeyDown("P")) AddCoins(kDebugCoins);
    if (Input::getKeyDown("Q")) StoredKeys::deleteAll();
}

void TotalCoins::UpdateCoins() {
    // Any change of the total lands the coins still flying: the text is the true total again.
    endFlight();
    // endFlight() may just have written the old cached total to the text, so the cache and the
    // text are refreshed after it.
    totalCoins = StoredKeys::TotalCoins.get();
    showCount(StoredKeys::TotalCoins.get());
}

void TotalCoins::showCount(int64_t value) {
    if (Text* t = TotalCoinstext.get()) t->text = std::to_string(value);
}

void TotalCoins::startFlight(int64_t from, int64_t to) {
    flight_ = {};
    flight_.active = true;
    flight_.from = from;
    flight_.to = to;
    // A coin for every 3 banked, at least three (a flight of one coin is missed) and as many as
    // there are widgets for.
    const int64_t widgets = static_cast<int64_t>(flyingCoins.size());
    // The +2 rounds the division up: 10 banked gives 12 / 3 = 4 coins, 1 banked is raised to 3,
    // and two widgets would cap either at 2.
    flight_.coins = static_cast<size_t>(std::min(widgets, std::max<int64_t>(3, (to - from + 2) / 3)));
    showCount(from);
    // A step of no time hides every widget not yet due at once, instead of a frame later.
    stepFlight(0);
}

// Everything is worked out from the clock and the coin's index, with no state per coin, so a long
// frame simply lands several coins together.
void TotalCoins::stepFlight(float dt) {
    flight_.clock += dt;
    float sx = 0, sy = 0, tx = 0, ty = 0;
    const Entity* first = flyingCoins.empty() ? nullptr : flyingCoins[0].get();
    const Entity* layerEntity = first ? first->parent() : nullptr;
    const RectTransform* layer = layerEntity ? layerEntity->getComponent<RectTransform>() : nullptr;
    // Without a layer or a target the coins still launch, land and count; they are just not
    // positioned.
    bool placed = layer && centreOf(coinTarget, tx, ty);
    Rect area = layer ? layer->worldRect() : Rect{};
    // The floor keeps the divisions by scale below finite when the layer is scaled to nothing.
    float scale = layer ? std::max(layer->scale(), 1e-3f) : 1;
    sx = area.x + area.width * 0.5f;
    sy = area.y + area.height * 0.55f;
    size_t landed = 0;
    for (size_t i = 0; i < flyingCoins.size(); ++i) {
        Entity* coin = flyingCoins[i].get();
        if (!coin) continue;
        // Progress of coin i, below 0 before its launch and 1 at landing. With the default timings
        // coin 2 launches at 0.35 + 0.2 = 0.55 s and lands at 1.15 s.
        float t = (flight_.clock - flightDelay - coinInterval * static_cast<float>(i)) / flightSeconds;
        bool inFlight = i < flight_.coins && t >= 0 && t < 1;
        if (i < flight_.coins && t >= 1) ++landed;
        if (coin->activeSelf() != inFlight) coin->setActive(inFlight);
        if (!inFlight || !placed) continue;
        // Out of a little spread round the middle, up along an arc into the wallet.
        float angle = 2.39996f * static_cast<float>(i);
        float ox = std::cos(angle) * 60 * scale, oy = std::sin(angle) * 30 * scale;
        float e = smooth(t);
        float x = (sx + ox) + (tx - sx - ox) * e;
        // Screen y grows downwards, so subtracting lifts the coin. The sine is 0 at both ends and
        // 1 half way, which adds a 90 unit rise without moving the start or the end.
        float y = (sy + oy) + (ty - sy - oy) * e - std::sin(3.14159265f * e) * 90 * scale;
        if (auto* rt = coin->getComponent<RectTransform>())
            rt->setAnchoredPosition({(x - area.x) / scale, (area.bottom() - y) / scale, 0});
        float size = 1.2f - 0.45f * e;
        coin->setLocalScale({size, size, 1});
    }
    // The total counts up as the coins land, and the wallet swells with each landing.
    int64_t shown = flight_.from + (flight_.to - flight_.from) * static_cast<int64_t>(landed) /
                                       static_cast<int64_t>(std::max<size_t>(flight_.coins, 1));
    // Multiplying before dividing keeps the whole-number steps right: from 380 to 500 with 10
    // coins, 3 landed show 380 + 360 / 10 = 416, and the last landing gives exactly 500.
    showCount(shown);
    if (Entity* target = coinTarget.get()) {
        float sinceLanding = 1;
        if (landed > 0) {
            float lastLanded = flightDelay + coinInterval * static_cast<float>(landed - 1) + flightSeconds;
            sinceLanding = std::clamp((flight_.clock - lastLanded) / 0.2f, 0.0f, 1.0f);
        }
        // With a swell of 1.25 the target is 1.25 at a landing, 1.125 after 0.1 s and back to 1
        // after 0.2 s.
        float size = 1 + (landingSwell - 1) * (1 - sinceLanding);
        target->setLocalScale({size, size, 1});
    }
    if (landed >= flight_.coins) endFlight();
}

void TotalCoins::endFlight() {
    // Callers need not check for a flight; without one the text and the widgets are left alone.
    if (!flight_.active) return;
    flight_.active = false;
    for (const EntityRef& c : flyingCoins)
        setActive(c, false);
    if (Entity* target = coinTarget.get()) target->setLocalScale({1, 1, 1});
    showCount(totalCoins);
}

void TotalCoins::addToStored(int64_t delta) {
    // Saturates at the ends of the int range: a wallet that wrapped round from the top to a large debt
    // would lose the player everything they earned.
    StoredKeys::TotalCoins.set(int64_t{StoredKeys::TotalCoins.get()} + delta);
}

void TotalCoins::AddCoins(int AddingCoins) {
    // The store comes first, because UpdateCoins() reads the new total back from it.
    addToStored(AddingCoins);
    UpdateCoins();
}

void TotalCoins::SubtractCoins(int SubtractingCoins) {
    // Widened before the sign changes, since the lowest int has no positive counterpart in 32
    // bits.
    addToStored(-static_cast<int64_t>(SubtractingCoins));
    UpdateCoins();
}

int TotalCoins::getCoinCount() const {
    return StoredKeys::TotalCoins.get();
}

void TotalCoins::ClearCoins() {
    StoredKeys::deleteAll();
}

void TotalCoins::OnButtonClic(const std::string& ButtonName) {
    if (ButtonName != "BuyCoins") return;
    // Has to run before the shop panel is shown, because that panel is among those it hides.
    DeActive();
    if (Entity* e = InnAppMenuParent.get()) e->setActive(true);
    coinShopOpened.raise();
}

void TotalCoins::DeActive() {
    // Empty references are skipped, so a scene need not have every panel.
    for (const EntityRef* panel :
         {&MainMenuParent, &LoadingMenuParent, &PlayerSelectionParent, &ControlselectionMenuParent,
          &ByPopupMenuParent, &UnSufficentCoinsMenuParent, &LevelSelectionMenuParent, &StoreMenuParent,
          &InnAppMenuParent, &UnsufficentCoinsForPlayerselectionMenu})
        if (Entity* e = panel->get()) e->setActive(false);
}
