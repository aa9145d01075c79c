#include "ads/PromoIcon.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/app/application.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/net/download.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

using namespace rr;

void PromoIcon::describe(Describe<PromoIcon>& d) {
    d.staticState(&PromoIcon::pickGame);
    d.field("promoText", &PromoIcon::promoText);
    d.field("thumbURL", &PromoIcon::thumbURL);
    d.field("link", &PromoIcon::link);
    d.field("gameName", &PromoIcon::gameName);
    d.field("crossPromoXMLUrlIOS", &PromoIcon::crossPromoXMLUrlIOS);
    d.field("crossPromoXMLUrlWeb", &PromoIcon::crossPromoXMLUrlWeb);
    d.field("crossPromoXMLUrlAndroid", &PromoIcon::crossPromoXMLUrlAndroid);
    d.field("promoImage", &PromoIcon::promoImage);
    d.field("countAds", &PromoIcon::countAds);
    d.op("goPromoGame", &PromoIcon::goPromoGame);
}
RR_REGISTER_COMPONENT(PromoIcon)

namespace {

void iconError(const std::string& why) {
    logLine("ICON ERROR: " + why);
}

// The result is a view into the caller's text and must not outlive it; text of nothing but spaces
// gives an empty view.
std::string_view trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// The name as the icon shows it: cut between two characters, never inside one.
std::string cappedName(std::string_view name) {
    if (utf8Prefix(name, PromoIcon::kMaxNameCharacters).size() == name.size()) return std::string(name);
    return std::string(trimmed(utf8Prefix(name, PromoIcon::kMaxNameCharacters - 1))) + "\u2026";
}

// A decimal 16-bit signed integer, with an optional sign and spaces around it; nothing otherwise
// (out of range included).
std::optional<int16_t> int16Of(std::string_view s) {
    s = trimmed(s);
    // std::from_chars takes a minus sign but no plus, so the plus is removed first. " +12 " gives
    // 12, while "12a" leaves characters unread and "40000" is out of range, so both give nothing.
    if (s.starts_with('+')) s.remove_prefix(1);
    int16_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The element's id, or nothing after one error line naming what it was.
std::optional<int16_t> idOf(const XmlElement& e) {
    std::optional<std::string> id = e.attribute("id");
    if (!id) {
        iconError(std::string("a <") + e.name() + "> of the feed has no id");
        return std::nullopt;
    }
    std::optional<int16_t> v = int16Of(*id);
    if (!v)
        iconError(std::string("a <") + e.name() + "> of the feed has the id \"" + id->substr(0, 40) +
                  "\", not a whole number from -32768 to 32767");
    return v;
}

} // namespace

// Hidden from its first frame, before the scene data's own look of it could show an empty icon.
void PromoIcon::awake() {
    setShown(false);
}

void PromoIcon::start() {
    if (!entity().getComponent<CanvasGroup>())
        logLine("PromoIcon on " + entity().name + " has no CanvasGroup on its entity: it cannot hide");
    startFetch(false);
}

// Clicks count only while the icon is shown, because link may already belong to a game whose
// picture has not arrived.
void PromoIcon::goPromoGame() {
    if (!shown_.value || link.empty()) return;
    Application::openUrl(link);
    startFetch(false);
}

// Raising both tickets makes any sequence still waiting give up. The skip count grows only along
// an unbroken chain of self-skips; any other fetch starts it at 0.
void PromoIcon::startFetch(bool afterSelfSkip) {
    selfSkips_.value = afterSelfSkip ? selfSkips_.value + 1 : 0;
    ++fetchTicket_.value;
    ++thumbTicket_.value; // a thumbnail still on its way belongs to the game before
    startSequence(fetch(fetchTicket_.value));
}

const std::string& PromoIcon::feedAddress() const {
    switch (Application::platform()) {
    case Application::Platform::Android:
        return crossPromoXMLUrlAndroid;
    case Application::Platform::IPhone:
        return crossPromoXMLUrlIOS;
    case Application::Platform::Other:
        break;
    }
    return crossPromoXMLUrlWeb;
}

TimedSequence PromoIcon::fetch(uint64_t ticket) {
    setShown(false);
    Download feed = Download::text(feedAddress());
    WaitUntil arrived{[&] { return feed.isDone() || ticket != fetchTicket_.value; }};
    co_await arrived;
    if (ticket != fetchTicket_.value) co_return;
    if (!feed.error().empty()) {
        iconError(feed.error());
        co_return;
    }
    Result<XmlDocument> parsed = XmlDocument::parse(feed.text());
    if (!parsed) {
        iconError("the feed is " + parsed.error());
        co_return;
    }
    const XmlDocument& doc = *parsed;
    if (doc.select("games").empty()) iconError("the feed has no <games> element");
    if (!ProcessGamesCount(doc.select("games/count"))) co_return;
    ProcessGames(doc.select("games/game"));
}

// The count is carried in the id attribute. With several count elements the last one wins, with
// none countAds keeps its value, and an unreadable id ends the round.
bool PromoIcon::ProcessGamesCount(const std::vector<XmlElement>& nodes) {
    for (const XmlElement& node : nodes) {
        std::optional<int16_t> id = idOf(node);
        if (!id) return false;
        countAds = *id;
    }
    return true;
}

bool PromoIcon::ProcessGames(const std::vector<XmlElement>& nodes) {
    if (pickGame < countAds)
        pickGame += 1;
    else
        pickGame = 1;
    for (const XmlElement& node : nodes) {
        std::optional<int16_t> id = idOf(node);
        if (!id) return false;
        if (*id != pickGame) continue;
        std::optional<XmlElement> text = node.firstChild("promoText");
        std::optional<XmlElement> thumb = node.firstChild("thumbURL");
        std::optional<XmlElement> address = node.firstChild("Link");
        if (!text || !thumb || !address) {
            iconError("the feed's game " + std::to_string(*id) + " lacks its " +
                      (!text    ? "promoText"
                       : !thumb ? "thumbURL"
                                : "Link"));
            return false;
        }
        // A feed laid out on several lines wraps its texts in line breaks and indentation.
        promoText = cappedName(trimmed(text->innerText()));
        thumbURL = trimmed(thumb->innerText());
        link = trimmed(address->innerText());
        if (link.find(Application::packageIdentifier()) != std::string::npos) {
            logLine("ICON name matched");
            int limit = std::min(std::max(countAds, 1), kMaxSelfSkips);
            if (selfSkips_.value + 1 >= limit) {
                iconError("every game the feed offers is this one");
                return true;
            }
            startFetch(true);
            return true;
        }
        logLine("starting thumb setting : " + thumbURL);
        ++thumbTicket_.value;
        startSequence(setThumb(thumbTicket_.value));
    }
    return true;
}

TimedSequence PromoIcon::setThumb(uint64_t ticket) {
    Download picture = Download::image(thumbURL);
    WaitUntil arrived{[&] { return picture.isDone() || ticket != thumbTicket_.value; }};
    co_await arrived;
    if (ticket != thumbTicket_.value) co_return; // the icon moved on
    // Whatever is wrong with it (refused, the server's no, too large, stopped part-way, no picture)
    // says so in one line; the menu's next visit tries again.
    if (!picture.error().empty()) {
        iconError("the thumbnail: " + picture.error());
        co_return;
    }
    if (picture.progress() != 1) co_return;
    RawImage* image = promoImage.get();
    if (!image) {
        logLine("PromoIcon on " + entity().name + " has no promoImage to show the thumbnail in");
        co_return;
    }
    const DecodedImage& pixels = picture.image();
    if (!image->setPixels(pixels.width, pixels.height, pixels.rgba)) co_return; // it said why
    // Set only when it changes: the label lays its text out again whenever the text differs.
    if (Text* name = gameName.get(); name && name->text != promoText) name->text = promoText;
    setShown(true);
}

// The flag is kept even without a CanvasGroup, so goPromoGame still refuses clicks on an icon that
// cannot visibly hide.
void PromoIcon::setShown(bool shown) {
    shown_.value = shown;
    if (CanvasGroup* group = entity().getComponent<CanvasGroup>()) {
        group->alpha = shown ? 1.0f : 0.0f;
        // Hidden, it takes neither pointers nor the keyboard's focus.
        group->interactable = shown;
        group->blocksRaycasts = shown;
    }
}
