#include "platform/ui/utf8.h"

namespace rr {

namespace {

struct Step {
    char32_t codePoint;
    size_t length; // in bytes
};

// The character that starts at text[i]: a well-formed sequence, or one maximal ill-formed
// subsequence as U+FFFD (the byte that broke it starts the next character).
Step stepAt(std::string_view text, size_t i) {
    const size_t n = text.size();
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) return {b, 1};
    size_t length;
    char32_t cp;
    // The allowed range of the second byte is what rules out overlongs, surrogates and values
    // past U+10FFFF without decoding them first (Unicode's table of well-formed sequences).
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        cp = b & 0x0Fu;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        cp = b & 0x07u;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return {kReplacementCharacter, 1};
    }
    size_t j = 1;
    for (; j < length && i + j < n; ++j) {
        unsigned char c = byte(i + j);
        if (c < (j == 1 ? lo : 0x80) || c > (j == 1 ? hi : 0xBF)) break;
        cp = (cp << 6) | (c & 0x3Fu);
    }
    return {j == length ? cp : kReplacementCharacter, j};
}

} // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        Step s = stepAt(text, i);
        out.push_back(s.codePoint);
        i += s.length;
    }
    return out;
}

std::string_view utf8Prefix(std::string_view text, size_t characters) {
    size_t i = 0;
    for (; i < text.size() && characters > 0; --characters)
        i += stepAt(text, i).length;
    return text.substr(0, i);
}

std::string encodeUtf8(char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
    std::string s;
    if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return s;
}

} // namespace rr
