#pragma once
// The cross-promotion icon of the menu: it downloads the maker's feed of other games, picks the next
// one in rotation (never this app itself), downloads its thumbnail and shows it with the game's
// name. A tap opens the game's store page and moves the icon on to the next game. The icon stays
// hidden until a thumbnail is shown, and whatever goes wrong on the way (no network, a broken feed
// or picture) only keeps it hidden: no frame ever waits for the network.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/sequence.h"
#include "platform/net/xml.h"
#include "platform/scene/describe.h"

namespace rr {
class RawImage;
class Text;
} // namespace rr

class PromoIcon : public rr::ComponentOf<PromoIcon> {
    RR_COMPONENT(PromoIcon)
  public:
    // The maker's support site, where the feeds live.
    static inline const std::string kSupportSite = "http://support.roadrotgames.com/";

    std::string promoText;
    std::string thumbURL;
    std::string link;
    rr::Ref<rr::Text> gameName;
    std::string crossPromoXMLUrlIOS = kSupportSite + "Int_Feat_Apple.xml";
    std::string crossPromoXMLUrlWeb = kSupportSite + "Int_Feat_Google.xml";
    std::string crossPromoXMLUrlAndroid = kSupportSite + "Int_Feat_Google.xml";
    rr::Ref<rr::RawImage> promoImage;
    int32_t countAds = 3;
    // The id of the game picked last: shared by every icon for the whole run of the app.
    static inline double pickGame = 0;

    // A chain of skips of this app's own entry stops after one round of the rotation, and after
    // this many at most, so that a feed of nothing but this app does not fetch for ever.
    static constexpr int kMaxSelfSkips = 10;
    // A game's name longer than this many characters is cut (with an ellipsis): the icon has room
    // for a few words, and a feed's name of any length would otherwise be laid out and drawn whole.
    static constexpr size_t kMaxNameCharacters = 40;

    void awake() override;
    void start() override;
    // The icon's button: opens the shown game's link, then fetches the feed for the next game. A
    // tap while the icon is hidden (nothing shown yet, or a fetch under way) does nothing.
    void goPromoGame();
    // The two steps of reading a feed. Each returns false when an element it could not read
    // ended the feed's processing (with one "ICON ERROR: " line).
    bool ProcessGamesCount(const std::vector<rr::XmlElement>& nodes);
    bool ProcessGames(const std::vector<rr::XmlElement>& nodes);

    // Whether a thumbnail is shown (the canvas group's alpha is 1).
    bool isShown() const { return shown_.value; }

  private:
    void startFetch(bool afterSelfSkip);
    rr::TimedSequence fetch(uint64_t ticket);
    rr::TimedSequence setThumb(uint64_t ticket);
    void setShown(bool shown);
    const std::string& feedAddress() const;

    rr::Fresh<bool> shown_;
    // Every fetch and every thumbnail routine takes a ticket; only the latest of each kind acts,
    // so a slower earlier download can never show a picture that is no longer the picked game's.
    rr::Fresh<uint64_t> fetchTicket_;
    rr::Fresh<uint64_t> thumbTicket_;
    rr::Fresh<int> selfSkips_;
};
