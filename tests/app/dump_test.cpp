// The --dump snapshot as a file: valid JSON whatever bytes the store's keys, the scene's names and
// the texts hold (a store or a feed from outside may hold any), well-formed text kept exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/app/dump.h"
#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/text.h"
#include "support/temp_folder.h"

using namespace rr;
using json = nlohmann::json;

namespace {

// Saves snapshots of a game loop's scene to a temporary file, reads them back as JSON and checks
// what became of the text that went in. The fixture makes an in-memory store the current one, so
// keys set by a test show up under "settings". A test fills the store or the scene first and calls
// written() afterwards, since the file holds the state of that moment. The table of ill-formed
// bytes feeds both the settings test and the entity test, which look for this replacement
// character.
const std::string kReplacement = "\xEF\xBF\xBD";

struct Bytes {
    const char* what;
    std::string raw;
};

// Each ill-formed kind, between well-formed letters that must come through as they are.
const Bytes kIllFormed[] = {
    {"bytes never used in UTF-8", "\xff\xfe"},
    {"a lone continuation byte", "\x80"},
    {"a truncated three-byte sequence", "\xE2\x82"},
    {"an overlong encoding of '/'", "\xC0\xAF"},
    {"a surrogate", "\xED\xA0\x80"},
};

class Dump : public ::testing::Test {
  protected:
    void SetUp() override { StoredSettings::setCurrent(store.get()); }
    // The loop goes while the store is still current, and the store object itself is freed only
    // after the current pointer has been cleared.
    void TearDown() override {
        loop.reset();
        StoredSettings::setCurrent(nullptr);
    }
    // The file --dump writes, read back and parsed; a parse error fails the test.
    json written() {
        const std::string file = folder.file("dump.json");
        EXPECT_TRUE(writeSnapshot(loop->scene(), file));
        std::stringstream text;
        // Binary mode keeps the bytes as written. A missing or empty file leaves the text empty,
        // which the JSON check below then refuses.
        text << std::ifstream(file, std::ios::binary).rdbuf();
        EXPECT_TRUE(json::accept(text.str())) << text.str().substr(0, 400);
        // With exceptions off, bad JSON comes back as a discarded value, so the callers'
        // is_object() check fails instead of the test throwing.
        return json::parse(text.str(), nullptr, false);
    }

    // Declared first, so it is built before the store and the loop and destroyed after them.
    Engine engine;
    std::unique_ptr<StoredSettings> store = StoredSettings::inMemory();
    std::unique_ptr<GameLoop> loop = std::make_unique<GameLoop>();
    TempFolder folder{"dump"};
};

TEST_F(Dump, IllFormedBytesInAStoredKeyBecomeTheReplacementAndTheValueStays) {
    for (size_t i = 0; i < std::size(kIllFormed); ++i) {
        SCOPED_TRACE(kIllFormed[i].what);
        // The store is not emptied between rounds, so the index keeps each round's key apart: the
        // second snapshot still holds "key0<" beside "key1<".
        const std::string key = "key" + std::to_string(i) + "<" + kIllFormed[i].raw + ">";
        store->setInt(key, 100 + static_cast<int>(i));
        store->setInt("plain" + std::to_string(i), 7);
        json d = written();
        ASSERT_TRUE(d.is_object());
        bool found = false;
        // The exact key is not known, because the number of replacement characters is left open,
        // so the entry is looked for by its well-formed start.
        for (const auto& [name, value] : d["settings"].items()) {
            if (!name.starts_with("key" + std::to_string(i) + "<")) continue;
            found = true;
            EXPECT_NE(name.find(kReplacement), std::string::npos) << name;
            EXPECT_TRUE(name.ends_with(">")) << name;
            EXPECT_EQ(value, 100 + static_cast<int>(i));
        }
        EXPECT_TRUE(found);
        EXPECT_EQ(d["settings"]["plain" + std::to_string(i)], 7);
    }
}

TEST_F(Dump, WellFormedTextIsWrittenExactly) {
    // Sequences of two, three and four bytes, then characters that JSON has to escape and the
    // parser has to give back.
    const std::string names[] = {"Zo\xC3\xAB", "\xE2\x82\xAC 5", "\xF0\x9F\x9A\x97 car",
                                 "tab\tand \"quote\""};
    for (const std::string& n : names)
        store->setFloat(n, 1.5f);
    json d = written();
    for (const std::string& n : names)
        EXPECT_EQ(d["settings"][n], 1.5f) << n;
}

TEST_F(Dump, IllFormedBytesInAnEntitysNameAndAFieldTextStillGiveJson) {
    std::string all;
    // The bar after each kind gives a truncated sequence a plain byte to run into, rather than the
    // next kind's bytes.
    for (const Bytes& b : kIllFormed)
        all += b.raw + "|";
    Entity* e = loop->scene().createEntity("Name" + all);
    e->addComponent<Text>()->text = "Text" + all;
    json d = written();
    ASSERT_TRUE(d.is_object());
    bool entity = false;
    for (const json& ent : d["entities"]) {
        if (!ent["name"].get<std::string>().starts_with("Name")) continue;
        entity = true;
        EXPECT_NE(ent["name"].get<std::string>().find(kReplacement), std::string::npos);
        for (const json& c : ent["components"]) {
            if (c["type"] != "Text") continue;
            std::string text = c["fields"]["text"];
            EXPECT_TRUE(text.starts_with("Text")) << text;
            EXPECT_NE(text.find(kReplacement), std::string::npos);
        }
    }
    EXPECT_TRUE(entity);
}

} // namespace
