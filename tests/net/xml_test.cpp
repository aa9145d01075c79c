// Reading XML documents: selection by simple paths, attributes, text content, and what a document
// that is not XML gets.
#include <gtest/gtest.h>

#include "platform/net/xml.h"

using namespace rr;

namespace {

// The two counts stand on either side of the games, game 9 sits one level deeper, and the promo
// texts mix nested markup, CDATA and an entity, so each selection and text rule below has
// something to get wrong.
const char* kFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<games>
  <count id="3"/>
  <game id="1"><promoText>Rot <b>Racer</b></promoText><Link>a</Link><Link>b</Link></game>
  <game id="2"><promoText><![CDATA[Tom & <Jerry>]]> &amp; co</promoText></game>
  <other><game id="9"/></other>
  <count id="4"/>
</games>)";

TEST(Xml, PathsSelectElementsInDocumentOrderByExactName) {
    Result<XmlDocument> parsed = XmlDocument::parse(kFeed);
    ASSERT_TRUE(parsed) << parsed.error();
    const XmlDocument& doc = *parsed;
    auto counts = doc.select("games/count");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].attribute("id"), "3");
    EXPECT_EQ(counts[1].attribute("id"), "4");
    auto games = doc.select("games/game");
    ASSERT_EQ(games.size(), 2u); // not the one inside <other>
    EXPECT_EQ(games[1].attribute("id"), "2");
    // A missing attribute is nullopt, not an empty string, and names match by case: "id" exists,
    // "ID" does not.
    EXPECT_EQ(games[0].attribute("ID"), std::nullopt);
    EXPECT_TRUE(doc.select("Games/game").empty());
    EXPECT_TRUE(doc.select("games/game/nothing").empty());
    // Paths begin at the root element itself, so its name alone selects one element.
    EXPECT_EQ(doc.select("games").size(), 1u);
}

TEST(Xml, TextContentIsAllTheTextInsideAndOnlyTheFirstChildOfANameIsGiven) {
    Result<XmlDocument> parsed = XmlDocument::parse(kFeed);
    ASSERT_TRUE(parsed) << parsed.error();
    auto games = parsed->select("games/game");
    // "Rot " lies outside the bold element and "Racer" inside it; the text of both is joined in
    // document order.
    EXPECT_EQ(games[0].firstChild("promoText")->innerText(), "Rot Racer");
    EXPECT_EQ(games[0].firstChild("Link")->innerText(), "a");
    EXPECT_EQ(games[0].firstChild("link"), std::nullopt);
    // The CDATA part is taken literally, its ampersand and angle brackets included, while the
    // &amp; after it is decoded to a plain ampersand.
    EXPECT_EQ(games[1].firstChild("promoText")->innerText(), "Tom & <Jerry> & co");
}

TEST(Xml, AnElementOutlivesItsDocumentObject) {
    std::optional<XmlElement> kept;
    {
        Result<XmlDocument> parsed = XmlDocument::parse(kFeed);
        ASSERT_TRUE(parsed) << parsed.error();
        // The element is copied out and the document object goes at the closing brace, so whatever
        // the element reads later must be kept alive by the element itself.
        kept = parsed->select("games/game")[1];
    }
    EXPECT_EQ(kept->attribute("id"), "2");
}

TEST(Xml, WhatIsNotAWellFormedDocumentIsAnError) {
    // In turn: empty input, plain text, a closing tag that skips an open element, a root never
    // closed, and two roots.
    const char* bad[] = {"", "not xml at all", "<games><game></games>", "<games>", "<a/><b/>"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Result<XmlDocument> doc = XmlDocument::parse(text);
        EXPECT_FALSE(doc);
        EXPECT_TRUE(doc.error().starts_with("not a well-formed XML document")) << doc.error();
    }
}

TEST(Xml, EntitiesADocumentDeclaresAreNeverExpanded) {
    Result<XmlDocument> parsed = XmlDocument::parse(
        "<!DOCTYPE games [<!ENTITY e SYSTEM \"file:///etc/passwd\"><!ENTITY a \"aaaaaaaa\">]>"
        "<games><count id=\"&a;\">&e;</count></games>");
    ASSERT_TRUE(parsed) << parsed.error();
    // One declared entity is used in text and the other in an attribute; both must come back as
    // the reference was written.
    auto count = parsed->select("games/count")[0];
    EXPECT_EQ(count.innerText(), "&e;");
    EXPECT_EQ(count.attribute("id"), "&a;");
}

TEST(Xml, DeepNestingIsReadWithoutRecursion) {
    // One stack frame for each of the 20000 levels could exhaust the stack, both while parsing and
    // while gathering the text.
    std::string deep = "<games><game id=\"1\"><promoText>";
    for (int i = 0; i < 20000; ++i)
        deep += "<i>";
    deep += "x";
    for (int i = 0; i < 20000; ++i)
        deep += "</i>";
    deep += "</promoText></game></games>";
    Result<XmlDocument> parsed = XmlDocument::parse(deep);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->select("games/game")[0].firstChild("promoText")->innerText(), "x");
}

} // namespace
