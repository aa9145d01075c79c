// UTF-8 decoding: well-formed text of every length, and each kind of malformed byte run shown as
// U+FFFD, one per maximal ill-formed part; prefixes cut between characters.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/utf8.h"

using namespace rr;

namespace {

// Runs byte strings through decodeUtf8 and compares the code points, then sends single code points
// through encodeUtf8 and back. Malformed input is not an error: decoding goes on, with replacement
// characters among the good text.
struct Utf8Case {
    const char* what;
    std::string bytes;
    std::u32string expected;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.what;
}

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, DecodesToTheExpectedCodePoints) {
    EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().expected);
}

// A prefix of k characters is cut where the k-th ends, never inside one: it decodes to exactly the
// first k code points of the whole.
TEST_P(Utf8, APrefixIsCutBetweenCharacters) {
    const Utf8Case& c = GetParam();
    for (size_t k = 0; k <= c.expected.size(); ++k)
        EXPECT_EQ(decodeUtf8(utf8Prefix(c.bytes, k)), c.expected.substr(0, k)) << k << " characters";
    EXPECT_EQ(utf8Prefix(c.bytes, c.expected.size()), c.bytes);
    EXPECT_EQ(utf8Prefix(c.bytes, c.expected.size() + 5), c.bytes);
}

constexpr char32_t R = kReplacementCharacter;

// The number of R follows how far a sequence could still have been valid. E2 82 is a proper
// beginning cut short, so it gives one; 80 may not follow E0, so E0 80 AF gives three, one for
// each byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8,
    ::testing::Values(Utf8Case{"empty", "", U""}, Utf8Case{"ascii", "ROAD ROT 123", U"ROAD ROT 123"},
                      Utf8Case{"two bytes", "\xC3\xA9", U"\u00E9"},
                      Utf8Case{"three bytes", "\xE2\x82\xAC", U"\u20AC"},
                      Utf8Case{"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      Utf8Case{"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
                      Utf8Case{"stray continuation byte",
                               "a\x80"
                               "b",
                               {U'a', R, U'b'}},
                      Utf8Case{"truncated at the end", "a\xE2\x82", {U'a', R}},
                      Utf8Case{"truncated before ascii", "\xE2\x82z", {R, U'z'}},
                      Utf8Case{"lead byte after a lead byte", "\xC3\xC3\xA9", {R, U'\u00E9'}},
                      Utf8Case{"overlong two-byte form", "\xC0\xAF", {R, R}},
                      Utf8Case{"overlong three-byte form", "\xE0\x80\xAF", {R, R, R}},
                      Utf8Case{"surrogate", "\xED\xA0\x80", {R, R, R}},
                      Utf8Case{"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
                      Utf8Case{"bytes never used", "\xF5\xFF", {R, R}}));

TEST(Utf8RoundTrip, EncodingThenDecodingGivesTheCodePointBack) {
    // The values sit where the encoded length changes: U+007F takes one byte, U+0080 two, U+0800
    // three, U+10000 four. U+0000 must survive as a string of length one.
    for (char32_t cp :
         {U'\0', U'A', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000', U'\U0010FFFF'})
        EXPECT_EQ(decodeUtf8(encodeUtf8(cp)), std::u32string(1, cp)) << static_cast<uint32_t>(cp);
    // Encoding substitutes U+FFFD, so the output stays well formed.
    EXPECT_EQ(encodeUtf8(0xD800), encodeUtf8(R)) << "a surrogate has no UTF-8 form";
}

} // namespace
