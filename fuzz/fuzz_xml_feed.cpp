// The cross-promotion feed: any bytes parsed as the icon parses its download, then read the way it
// reads one (the paths "games/count" and "games/game", the id attributes, each game's first
// promoText, thumbURL and Link, their text at any depth), and each text cut to a name's length the
// way the icon cuts it, which must never split a character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/net/xml.h"
#include "platform/ui/utf8.h"

namespace {

void checkPrefixes(const std::string& text) {
    const std::u32string whole = rr::decodeUtf8(text);
    for (size_t k : {size_t{0}, size_t{1}, size_t{39}, size_t{40}, whole.size()}) {
        std::string_view head = rr::utf8Prefix(text, k);
        if (head.size() > text.size() || rr::decodeUtf8(head) != whole.substr(0, k)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rr::Result<rr::XmlDocument> parsed = rr::XmlDocument::parse(text);
    if (!parsed) {
        if (parsed.error().empty()) std::abort();
        return 0;
    }
    const rr::XmlDocument& doc = *parsed;
    for (const rr::XmlElement& count : doc.select("games/count"))
        (void)count.attribute("id");
    for (const rr::XmlElement& game : doc.select("games/game")) {
        (void)game.attribute("id");
        for (const char* child : {"promoText", "thumbURL", "Link"})
            if (std::optional<rr::XmlElement> e = game.firstChild(child)) checkPrefixes(e->innerText());
    }
    for (const rr::XmlElement& root : doc.select("games"))
        checkPrefixes(root.innerText());
    return 0;
}
