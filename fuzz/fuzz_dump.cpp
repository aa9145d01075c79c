// The --dump writer: any bytes as the store's keys, an entity's name, a label's text and the
// promotion feed's text (through the feed's parser into the icon's fields, and as they are), then
// the snapshot written as --dump writes it. It must always parse back as JSON, and every key that
// was well-formed UTF-8 must come back exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/PromoIcon.h"
#include "platform/app/dump.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/net/xml.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

namespace {

bool wellFormed(const std::string& s) {
    std::string again;
    for (char32_t cp : rr::decodeUtf8(s))
        again += rr::encodeUtf8(cp);
    return again == s;
}

// The input's pieces, split at each zero byte.
std::vector<std::string> pieces(std::string_view bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = bytes.find('\0', start);
        out.emplace_back(
            bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<rr::StoredSettings> store = [] {
        rr::setLogSink([](std::string_view) {});
        auto s = rr::StoredSettings::inMemory();
        rr::StoredSettings::setCurrent(s.get());
        return s;
    }();
    store->deleteAll();
    rr::Scene scene;
    std::vector<std::string> keys;
    const std::vector<std::string> parts =
        pieces(std::string_view(reinterpret_cast<const char*>(data), size));
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        switch (i % 4) {
        case 0: {
            float value = 0;
            std::memcpy(&value, p.data(), std::min(p.size(), sizeof value));
            if (i % 8 == 0)
                store->setInt(p, static_cast<int32_t>(p.size()));
            else
                store->setFloat(p, value); // any bits: NaN and infinities too
            keys.push_back(p);
            break;
        }
        case 1:
            scene.createEntity(p)->addComponent<rr::Text>()->text = p;
            break;
        case 2: {
            auto* icon = scene.createEntity("PromoIcon")->addComponent<PromoIcon>();
            if (const rr::Result<rr::XmlDocument> feed = rr::XmlDocument::parse(p))
                for (const rr::XmlElement& game : feed->select("games/game"))
                    if (auto name = game.firstChild("promoText")) icon->promoText = name->innerText();
            icon->link = p;
            break;
        }
        default:
            rr::Text* label = scene.createEntity("Label")->addComponent<rr::Text>();
            label->text = p + p;
        }
    }
    const std::string text = rr::dumpText(rr::snapshot(scene));
    nlohmann::json back = nlohmann::json::parse(text, nullptr, false);
    if (back.is_discarded()) std::abort();
    for (const std::string& key : keys)
        if (wellFormed(key) && !back["settings"].contains(key)) std::abort();
    return 0;
}
