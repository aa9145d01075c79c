#pragma once
// A data folder whose player has started the game before, so that the ads behave as they do after a
// player's first session: the splash shows and no first-session grace holds an interstitial back.
#include <filesystem>

#include "platform/ads/house_ads.h"
#include "platform/storage/stored_settings.h"

inline void startedBefore(const std::filesystem::path& dataFolder) {
    // Closed again at once: a running game takes the folder's lock.
    rr::StoredSettings::open(dataFolder)->setInt(rr::HouseAdsSdk::kStartsKey, 1);
}
