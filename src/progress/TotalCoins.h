#pragma once
// The coin wallet of the menu scene: shows the stored coin total, keeps a cached copy of it for the
// shops' price checks, adds and subtracts coins for them, and opens the coin shop. Every change
// reaches the store before the cache and the text, and a change made behind its back (a reward, a
// wiped store) shows by the next frame. Its debugging keys (P adds 10000 coins, Q wipes the store)
// work only in developer mode.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/notification.h"
#include "platform/core/singleton.h"
#include "platform/scene/describe.h"
#include "platform/ui/text.h"

class TotalCoins : public rr::ComponentOf<TotalCoins> {
    RR_COMPONENT(TotalCoins)
  public:
    rr::EntityRef MainMenuParent;
    rr::EntityRef LoadingMenuParent;
    rr::EntityRef PlayerSelectionParent;
    rr::EntityRef ControlselectionMenuParent;
    rr::EntityRef ByPopupMenuParent;
    rr::EntityRef UnSufficentCoinsMenuParent;
    rr::EntityRef LevelSelectionMenuParent;
    rr::EntityRef StoreMenuParent;
    rr::EntityRef InnAppMenuParent;
    rr::EntityRef UnsufficentCoinsForPlayerselectionMenu;
    // The scene's wallet; set when it starts, after its first refresh, and never cleared.
    static inline rr::Singleton<TotalCoins> Static{"TotalCoins.Static"};
    // Raised as the wallet opens the coin shop: the sound controller (which sits above this folder)
    // clicks. Constant-initialised, so a listener may subscribe while the program starts.
    static constinit inline rr::Notification<> coinShopOpened;
    rr::Ref<rr::Text> TotalCoinstext;
    // The stored total as of the last UpdateCoins(); the shops check prices against this copy.
    int totalCoins = 0;
    // Coins banked by runs since a wallet last showed the total fly into the wallet when it starts:
    // these coin widgets (hidden until they fly, children of a layer that fills the screen) rise
    // from the middle of the screen one after the other into `coinTarget`, and the text counts up
    // from the total before the runs as they land. The cache above is the true total all along.
    std::vector<rr::EntityRef> flyingCoins;
    rr::EntityRef coinTarget;
    float flightDelay = 0.35f;  // from the wallet's start to the first coin's launch
    float flightSeconds = 0.6f; // each coin's flight
    float coinInterval = 0.1f;  // between two launches
    float landingSwell = 1.25f; // the target's size as a coin lands, easing back to 1

    void start() override;
    void update() override;
    void onDisable() override;

    // Tells the next wallet to start that `amount` coins were banked after it last showed the
    // total (the scorecard's call); banked runs add up until a wallet shows them.
    static void banked(int64_t amount);
    // What the wallets have still to show arriving.
    static int64_t arriving();
    // Whether coins are flying into this wallet now.
    bool flying() const { return flight_.active; }

    void UpdateCoins();
    void AddCoins(int AddingCoins);
    // Adds `delta` to the stored total, held within 32 bits; for payers that may find no wallet.
    static void addToStored(int64_t delta);
    void SubtractCoins(int SubtractingCoins);
    // The stored total, read from the store (not the cache).
    int getCoinCount() const;
    // Deletes every stored key; the cache and the text keep their old value.
    void ClearCoins();
    void OnButtonClic(const std::string& ButtonName);
    // Hides the ten panels.
    void DeActive();

  private:
    static constexpr int kDebugCoins = 10000;

    struct Flight {
        bool active = false;
        int64_t from = 0, to = 0; // the total shown before and after
        size_t coins = 0;         // how many of flyingCoins fly
        float clock = 0;          // seconds since the wallet started it
    };
    void startFlight(int64_t from, int64_t to);
    void stepFlight(float dt);
    void endFlight();
    void showCount(int64_t value);
    Flight flight_;
};
