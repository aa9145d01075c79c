#pragma once
// What the vehicle and the gun showrooms sell: the three items a run can use, sharing their
// ownership flags (owning vehicle N means owning gun N), their prices and the way a page or a pop-up
// of either is worked.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/sequence.h"
#include "platform/ui/text.h"
#include "progress/StoredKeys.h"

namespace ShowroomStock {

// Only what a run can drive or fire is sold: an item the player paid for and could never select
// would be coins thrown away. The flags of the items beyond stay in the store as they are.
inline constexpr int kItems = StoredKeys::kSelectableItems;
inline const std::string kHeading = "Select Player ";
inline const std::string kUnlocked = "UnLocked ";

// Whether `index` names an item (0 to 2).
bool known(int index);
// The price of a locked item as its text shows it ("FREE " for item 0), and what a purchase charges:
// the same number, so the player pays what the showroom says.
const std::string& priceText(int index);
int price(int index);
// Item 0 is free; item 1 and 2 are owned once their stored flag is 1.
bool owned(int index);

// One showroom page: its texts and the two buttons that swap between a locked and an owned item.
struct Page {
    rr::Text* heading = nullptr;
    rr::Text* name = nullptr;
    rr::Text* price = nullptr;
    rr::EntityRef playButton;
    rr::EntityRef buyButton;
};

// Shows item `index` with `nameText` on `page` and swaps the buttons for a locked or an owned item.
// Nothing for an unknown index.
void show(int index, const std::string& nameText, const Page& page);
// Stores `index` in `selection` when it names a free or owned item.
void select(int index, const StoredKeys::IntKey& selection);

// The number of items a showroom with `count` models browses: those for sale among them.
size_t browsable(size_t count);
// The next (`step` 1) or previous (`step` -1) of `count` items, wrapping at both ends; `step` 0
// keeps an index that names one of them and wraps any other.
int browse(int index, int step, size_t count);
// Shows `items[index]` and hides every other entry (all of them for an index outside the list).
void showOnly(const std::vector<rr::EntityRef>& items, int index);

// Whether the stored coin total (not the wallet's cache, which may lag behind it) covers `price`.
bool affordable(int price);
// Buys item `index` (1 or 2) for `price` through the scene's wallet: stores its flag and charges it.
// False, storing and charging nothing, when the index names no item for sale, the scene has no
// wallet, or the stored total does not cover the price; `who` names the caller in the log.
bool buy(int index, int price, const char* who);

// A buy pop-up and the showroom it sits on.
struct PopUp {
    rr::EntityRef showroom;
    rr::EntityRef popUp;
    rr::EntityRef selectBtn;
    rr::EntityRef buyBtn;
    rr::EntityRef meshParent;
};
// The pop-up's "YES": buys item `index` for `cost` (see buy()) and, if it sold, makes it the
// `selection` in the same change of the store (a player who buys and backs out drives what they
// bought), swaps the showroom's buttons and calls `showBought` so the page reads as owned at once.
// Then it returns to the showroom and clicks, and a sale is celebrated on the showroom's page
// (its PurchaseCelebration, if it has one). "NO": clicks and returns to the showroom. Both bring
// the showroom back before they hide the pop-up, so that the showroom can tell this return from an
// opening (see returningFrom()).
void confirm(const PopUp& p, int index, int cost, const StoredKeys::IntKey& selection,
             const std::function<void()>& showBought, const char* who);
void decline(const PopUp& p, const char* who);
// Whether a showroom that comes into view is coming back from its buy pop-up (still showing), not
// being opened.
bool returningFrom(const rr::EntityRef& popUp);

// How long the "not enough coins" notice stays: long enough to read it, not so long that it is in
// the way of the next press.
inline constexpr float kNoticeSeconds = 2.0f;
// Shows `notice` for kNoticeSeconds of game time; every press runs its own.
rr::TimedSequence DelyText(rr::EntityRef notice);

} // namespace ShowroomStock
