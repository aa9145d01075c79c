#pragma once
// UTF-8 as the UI reads it: text from scene data, the store and the network may be malformed, and
// must still show (each bad stretch as one U+FFFD) rather than vanish or crash.
#include <string>
#include <string_view>

namespace rr {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code points of `text`. Every maximal ill-formed subsequence (a stray continuation byte, a
// truncated sequence, an overlong form, a surrogate, anything above U+10FFFF) becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// The start of `text` that holds at most `characters` characters (each ill-formed stretch counting
// as the one U+FFFD it shows as), never cut inside one.
std::string_view utf8Prefix(std::string_view text, size_t characters);

// The UTF-8 form of one code point; invalid ones (surrogates, above U+10FFFF) give U+FFFD's form.
std::string encodeUtf8(char32_t codePoint);

} // namespace rr
