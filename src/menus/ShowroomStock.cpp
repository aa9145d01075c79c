/*
 * Answers what a showroom item costs and whether it is owned, fills the pages, and carries out a
 * purchase. Nothing is cached here: ownership, coins and the selection are read from and written
 * to StoredKeys, while texts and buttons come from the caller. A sale runs from confirm() through
 * buy(), which makes every check before its first write; only when buy() reports a sale does
 * confirm() store the selection and celebrate.
 */
#include "menus/ShowroomStock.h"

#include <algorithm>
#include <array>

#include "menus/PurchaseCelebration.h"
#include "platform/core/log.h"
#include "presentation/SoundController.h"
#include "progress/TotalCoins.h"

using namespace rr;

namespace ShowroomStock {

namespace {

// Paired by index with kPrices, so the two change together: item 1 reads "1000 " and costs 1000.
// An entry left out would compile as an empty text or a price of 0.
const std::array<std::string, kItems> kPriceTexts = {"FREE ", "1000 ", "3000 "};
const std::array<int, kItems> kPrices = {0, 1000, 3000};

// A page may leave out any of its texts; a null one is skipped.
void setText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

} // namespace

bool known(int index) {
    return StoredKeys::selectable(index);
}

const std::string& priceText(int index) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return known(index) ? kPriceTexts[static_cast<size_t>(index)] : none;
}

int price(int index) {
    return known(index) ? kPrices[static_cast<size_t>(index)] : 0;
}

bool owned(int index) {
    return StoredKeys::owns(index);
}

void show(int index, const std::string& nameText, const Page& page) {
    if (!known(index)) return;
    setText(page.heading, kHeading);
    setText(page.name, nameText);
    setText(page.price, priceText(index));
    bool mine = owned(index);
    // Replaces the price set just above; item 0 is left out so that it keeps reading "FREE ".
    if (mine && index > 0) setText(page.price, kUnlocked);
    setActive(page.playButton, mine);
    setActive(page.buyButton, !mine);
}

void select(int index, const StoredKeys::IntKey& selection) {
    if (owned(index)) selection.set(index);
}

size_t browsable(size_t count) {
    return std::min(count, static_cast<size_t>(kItems));
}

int browse(int index, int step, size_t count) {
    // With three items `last` is 2: index 2 and step 1 make 3, which wraps to 0, and index 0 and
    // step -1 make -1, which wraps to 2. With no items `last` is -1 and the answer is 0.
    int last = static_cast<int>(count) - 1;
    int next = index + step;
    if (next > last) return 0;
    if (next < 0) return last < 0 ? 0 : last;
    return next;
}

void showOnly(const std::vector<EntityRef>& items, int index) {
    // Hiding comes first, so an entity listed twice still ends up shown when it is the chosen one.
    for (const EntityRef& e : items)
        setActive(e, false);
    if (index >= 0 && static_cast<size_t>(index) < items.size())
        setActive(items[static_cast<size_t>(index)], true);
}

bool affordable(int price) {
    return StoredKeys::TotalCoins.get() >= price;
}

bool buy(int index, int price, const char* who) {
    if (index < 1 || index >= kItems) {
        // Item 0 is free; anything past the items a run can use is not sold at all.
        logLine(std::string(who) + ": item " + std::to_string(index) + " is not for sale");
        return false;
    }
    TotalCoins* wallet = TotalCoins::Static.need(who);
    if (!wallet) return false;
    if (!affordable(price)) {
        logLine("Not Have Coins");
        return false;
    }
    // Every refusal has returned above, so a refused purchase leaves both the flag and the coins
    // untouched.
    StoredKeys::isPlayerPurchased(index).set(1);
    wallet->SubtractCoins(price);
    return true;
}

void confirm(const PopUp& p, int index, int cost, const StoredKeys::IntKey& selection,
             const std::function<void()>& showBought, const char* who) {
    // Lives until the function ends, so the ownership flag, the charge and the selection are all
    // written within it.
    StoredKeys::Change purchase;
    bool sold = buy(index, cost, who);
    if (sold) {
        selection.set(index);
        setActive(p.selectBtn, true);
        setActive(p.buyBtn, false);
        if (showBought) showBought();
    }
    setActive(p.showroom, true);
    setActive(p.popUp, false);
    setActive(p.meshParent, true);
    SoundController::Click(who);
    // Left until the showroom is active again, since the celebration belongs to its page.
    if (sold) PurchaseCelebration::on(p.showroom);
}

void decline(const PopUp& p, const char* who) {
    SoundController::Click(who);
    setActive(p.showroom, true);
    setActive(p.meshParent, true);
    setActive(p.popUp, false);
}

bool returningFrom(const EntityRef& popUp) {
    const Entity* e = popUp.get();
    // An unset pop-up counts as not showing, so the showroom is taken as being opened.
    return e && e->activeSelf();
}

namespace {

// The routine as a member: clang 14 cannot emit a free-function coroutine in the fuzz build ("Cannot
// represent a difference across sections"). It reads `notice` into its own frame before it first
// waits, so the Flash that started it may go at once.
struct Flash {
    EntityRef notice;
    TimedSequence run() const {
        EntityRef shown = notice;
        setActive(shown, true);
        co_await WaitSeconds{kNoticeSeconds};
        setActive(shown, false);
    }
};

} // namespace

TimedSequence DelyText(EntityRef notice) {
    return Flash{notice}.run();
}

} // namespace ShowroomStock
