#pragma once
// The coin wallet of the menu scene: shows the stored coin total, keeps a cached copy of it for the
// shops' price checks, adds and subtracts coins for them, and opens the coin shop. Every change
// reaches the store before the cache and the text, and a change made behind its back (a reward, a
// wiped store) shows by the next frame. Its debugging keys (P adds 10000 coins, Q wipes the store)
// work only in developer mode.
#include <cstdint>
#include <string>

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
    rr::Ref<rr::Text> TotalCoinstext;
    // The stored total as of the last UpdateCoins(); the shops check prices against this copy.
    int totalCoins = 0;

    void start() override;
    void update() override;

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
};
