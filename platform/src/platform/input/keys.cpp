/*
 * Translates keys between their number, their name and the character they type. Keys with a name
 * of their own are listed in one table, from which tables() builds a lookup for each direction.
 * Any other key is a character whose number is its code point, with the letters A to Z kept in
 * lower case. characterKey decides which characters count as keys, and both keyName and
 * keyFromName rely on it, so that a name and a number lead back to each other.
 */
#include "platform/input/keys.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/ui/utf8.h"

namespace rr {
namespace {

// The spelling given here is the one keyName returns, while keyFromName accepts it in any letter
// case. A key added to the table becomes known in both directions at once.
struct NamedKey {
    Key key;
    const char* name;
};

// Two names never differ only in letter case: names are matched without regard to it.
constexpr NamedKey kNamed[] = {
    {Key::Return, "Return"},
    {Key::Escape, "Escape"},
    {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"},
    {Key::Space, "Space"},
    {Key::CapsLock, "CapsLock"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
    {Key::PrintScreen, "PrintScreen"},
    {Key::ScrollLock, "ScrollLock"},
    {Key::Pause, "Pause"},
    {Key::Insert, "Insert"},
    {Key::Home, "Home"},
    {Key::PageUp, "PageUp"},
    {Key::Delete, "Delete"},
    {Key::End, "End"},
    {Key::PageDown, "PageDown"},
    {Key::Right, "Right"},
    {Key::Left, "Left"},
    {Key::Down, "Down"},
    {Key::Up, "Up"},
    {Key::Numlock, "Numlock"},
    {Key::KeypadDivide, "Keypad /"},
    {Key::KeypadMultiply, "Keypad *"},
    {Key::KeypadMinus, "Keypad -"},
    {Key::KeypadPlus, "Keypad +"},
    {Key::KeypadEnter, "Keypad Enter"},
    {Key::Keypad1, "Keypad 1"},
    {Key::Keypad2, "Keypad 2"},
    {Key::Keypad3, "Keypad 3"},
    {Key::Keypad4, "Keypad 4"},
    {Key::Keypad5, "Keypad 5"},
    {Key::Keypad6, "Keypad 6"},
    {Key::Keypad7, "Keypad 7"},
    {Key::Keypad8, "Keypad 8"},
    {Key::Keypad9, "Keypad 9"},
    {Key::Keypad0, "Keypad 0"},
    {Key::KeypadPeriod, "Keypad ."},
    {Key::Application, "Application"},
    {Key::Power, "Power"},
    {Key::KeypadEquals, "Keypad ="},
    {Key::F13, "F13"},
    {Key::F14, "F14"},
    {Key::F15, "F15"},
    {Key::F16, "F16"},
    {Key::F17, "F17"},
    {Key::F18, "F18"},
    {Key::F19, "F19"},
    {Key::F20, "F20"},
    {Key::F21, "F21"},
    {Key::F22, "F22"},
    {Key::F23, "F23"},
    {Key::F24, "F24"},
    {Key::Execute, "Execute"},
    {Key::Help, "Help"},
    {Key::Menu, "Menu"},
    {Key::Select, "Select"},
    {Key::Stop, "Stop"},
    {Key::Again, "Again"},
    {Key::Undo, "Undo"},
    {Key::Cut, "Cut"},
    {Key::Copy, "Copy"},
    {Key::Paste, "Paste"},
    {Key::Find, "Find"},
    {Key::Mute, "Mute"},
    {Key::VolumeUp, "VolumeUp"},
    {Key::VolumeDown, "VolumeDown"},
    {Key::KeypadComma, "Keypad ,"},
    {Key::KeypadEqualsAS400, "Keypad = (AS400)"},
    {Key::AltErase, "AltErase"},
    {Key::SysReq, "SysReq"},
    {Key::Cancel, "Cancel"},
    {Key::Clear, "Clear"},
    {Key::Prior, "Prior"},
    {Key::Separator, "Separator"},
    {Key::Out, "Out"},
    {Key::Oper, "Oper"},
    {Key::ClearAgain, "Clear / Again"},
    {Key::CrSel, "CrSel"},
    {Key::ExSel, "ExSel"},
    {Key::Keypad00, "Keypad 00"},
    {Key::Keypad000, "Keypad 000"},
    {Key::ThousandsSeparator, "ThousandsSeparator"},
    {Key::DecimalSeparator, "DecimalSeparator"},
    {Key::CurrencyUnit, "CurrencyUnit"},
    {Key::CurrencySubUnit, "CurrencySubUnit"},
    {Key::KeypadLeftParen, "Keypad ("},
    {Key::KeypadRightParen, "Keypad )"},
    {Key::KeypadLeftBrace, "Keypad {"},
    {Key::KeypadRightBrace, "Keypad }"},
    {Key::KeypadTab, "Keypad Tab"},
    {Key::KeypadBackspace, "Keypad Backspace"},
    {Key::KeypadA, "Keypad A"},
    {Key::KeypadB, "Keypad B"},
    {Key::KeypadC, "Keypad C"},
    {Key::KeypadD, "Keypad D"},
    {Key::KeypadE, "Keypad E"},
    {Key::KeypadF, "Keypad F"},
    {Key::KeypadXOR, "Keypad XOR"},
    {Key::KeypadCaret, "Keypad ^"},
    {Key::KeypadPercent, "Keypad %"},
    {Key::KeypadLess, "Keypad <"},
    {Key::KeypadGreater, "Keypad >"},
    {Key::KeypadAmpersand, "Keypad &"},
    {Key::KeypadDoubleAmpersand, "Keypad &&"},
    {Key::KeypadVerticalBar, "Keypad |"},
    {Key::KeypadDoubleVerticalBar, "Keypad ||"},
    {Key::KeypadColon, "Keypad :"},
    {Key::KeypadHash, "Keypad #"},
    {Key::KeypadSpace, "Keypad Space"},
    {Key::KeypadAt, "Keypad @"},
    {Key::KeypadExclamation, "Keypad !"},
    {Key::KeypadMemStore, "Keypad MemStore"},
    {Key::KeypadMemRecall, "Keypad MemRecall"},
    {Key::KeypadMemClear, "Keypad MemClear"},
    {Key::KeypadMemAdd, "Keypad MemAdd"},
    {Key::KeypadMemSubtract, "Keypad MemSubtract"},
    {Key::KeypadMemMultiply, "Keypad MemMultiply"},
    {Key::KeypadMemDivide, "Keypad MemDivide"},
    {Key::KeypadPlusMinus, "Keypad +/-"},
    {Key::KeypadClear, "Keypad Clear"},
    {Key::KeypadClearEntry, "Keypad ClearEntry"},
    {Key::KeypadBinary, "Keypad Binary"},
    {Key::KeypadOctal, "Keypad Octal"},
    {Key::KeypadDecimal, "Keypad Decimal"},
    {Key::KeypadHexadecimal, "Keypad Hexadecimal"},
    {Key::LeftCtrl, "Left Ctrl"},
    {Key::LeftShift, "Left Shift"},
    {Key::LeftAlt, "Left Alt"},
    {Key::LeftGUI, "Left GUI"},
    {Key::RightCtrl, "Right Ctrl"},
    {Key::RightShift, "Right Shift"},
    {Key::RightAlt, "Right Alt"},
    {Key::RightGUI, "Right GUI"},
    {Key::ModeSwitch, "ModeSwitch"},
    {Key::AudioNext, "AudioNext"},
    {Key::AudioPrev, "AudioPrev"},
    {Key::AudioStop, "AudioStop"},
    {Key::AudioPlay, "AudioPlay"},
    {Key::AudioMute, "AudioMute"},
    {Key::MediaSelect, "MediaSelect"},
    {Key::WWW, "WWW"},
    {Key::Mail, "Mail"},
    {Key::Calculator, "Calculator"},
    {Key::Computer, "Computer"},
    {Key::ACSearch, "AC Search"},
    {Key::ACHome, "AC Home"},
    {Key::ACBack, "AC Back"},
    {Key::ACForward, "AC Forward"},
    {Key::ACStop, "AC Stop"},
    {Key::ACRefresh, "AC Refresh"},
    {Key::ACBookmarks, "AC Bookmarks"},
    {Key::BrightnessDown, "BrightnessDown"},
    {Key::BrightnessUp, "BrightnessUp"},
    {Key::DisplaySwitch, "DisplaySwitch"},
    {Key::KBDIllumToggle, "KBDIllumToggle"},
    {Key::KBDIllumDown, "KBDIllumDown"},
    {Key::KBDIllumUp, "KBDIllumUp"},
    {Key::Eject, "Eject"},
    {Key::Sleep, "Sleep"},
    {Key::App1, "App1"},
    {Key::App2, "App2"},
    {Key::AudioRewind, "AudioRewind"},
    {Key::AudioFastForward, "AudioFastForward"},
    {Key::SoftLeft, "SoftLeft"},
    {Key::SoftRight, "SoftRight"},
    {Key::Call, "Call"},
    {Key::EndCall, "EndCall"},
    {Key::GamepadA, "Gamepad A"},
    {Key::GamepadB, "Gamepad B"},
    {Key::GamepadX, "Gamepad X"},
    {Key::GamepadY, "Gamepad Y"},
    {Key::GamepadStart, "Gamepad Start"},
    {Key::GamepadBack, "Gamepad Back"},
    {Key::GamepadLB, "Gamepad LB"},
    {Key::GamepadRB, "Gamepad RB"},
    {Key::GamepadUp, "Gamepad Up"},
    {Key::GamepadDown, "Gamepad Down"},
    {Key::GamepadLeft, "Gamepad Left"},
    {Key::GamepadRight, "Gamepad Right"},
};

// The cast matters: tolower is undefined for a negative char, which a byte of a non-ASCII name can
// be.
std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

struct Tables {
    std::unordered_map<std::string, Key> byName; // lower-case names
    // Points at the string literals of kNamed, which live as long as the program, so nothing is
    // copied or freed.
    std::unordered_map<int32_t, const char*> byCode;
};
const Tables& tables() {
    // Filled once, on the first call, and constant from then on; the language makes that first
    // fill happen once even if several threads arrive together.
    static const Tables t = [] {
        Tables m;
        for (const NamedKey& k : kNamed) {
            // emplace keeps the first entry it meets. Two names alike but for case would therefore
            // lose the second one, and a key listed twice keeps its first name.
            m.byName.emplace(lower(k.name), k.key);
            m.byCode.emplace(static_cast<int32_t>(k.key), k.name);
        }
        return m;
    }();
    return t;
}

// The highest code point Unicode has.
constexpr char32_t kLastCharacter = 0x10FFFF;
// Surrogates are halves of UTF-16 pairs, not characters, and have no valid UTF-8 form, so no key
// may carry such a number.
bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// `s` as one well-formed UTF-8 character; 0 when it is not exactly one.
char32_t oneCharacter(std::string_view s) {
    // For example, "é" is two bytes that decode to one character and encode back to the same two,
    // so it passes. "ab" decodes to two and gives 0. A lone byte FF decodes to U+FFFD, which
    // encodes to three bytes, so it gives 0 as well.
    const std::u32string decoded = decodeUtf8(s);
    // What is ill-formed decodes as U+FFFD, whose own form it is not.
    return decoded.size() == 1 && encodeUtf8(decoded[0]) == s ? decoded[0] : 0;
}

} // namespace

// Gives the key that types `c`, or Key::None when no key may stand for it.
Key characterKey(char32_t c) {
    // Both cases of a letter are one key: 'A' (65) becomes 'a' (97). Only A to Z are folded, so
    // 'É' and 'é' remain two keys.
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    if (c < 0x80) {
        // A character that is a named key: Return, Space, Delete, ...
        if (tables().byCode.count(static_cast<int32_t>(c))) return static_cast<Key>(c);
        const auto ascii = static_cast<unsigned char>(c);
        // Leaves letters, digits and signs. A control character passes only if the table names it,
        // which was tested just before.
        return std::isalnum(ascii) || std::ispunct(ascii) ? static_cast<Key>(c) : Key::None;
    }
    // Beyond ASCII any code point is taken, whether or not some keyboard can type it; only
    // surrogates and numbers past the end of Unicode are refused.
    return c <= kLastCharacter && !isSurrogate(c) ? static_cast<Key>(c) : Key::None;
}

std::string keyName(Key key) {
    const auto code = static_cast<int32_t>(key);
    // The table goes first, so a key that is also a character, such as Space, gets its word and
    // not the bare character.
    if (auto it = tables().byCode.find(code); it != tables().byCode.end()) return it->second;
    // Checked before the cast below, which would turn a negative number into a huge code point.
    if (code <= 0 || code > static_cast<int32_t>(kLastCharacter)) return {};
    const auto c = static_cast<char32_t>(code);
    // Only the number characterKey itself would give is named. For 65 it answers 97, so 65 has no
    // name and each letter keeps a single number.
    if (characterKey(c) != key) return {}; // a capital letter's number, a control character
    // Shown as on the key cap: 97 gives "A". Digits and signs come through toupper unchanged.
    if (c < 0x80) return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return encodeUtf8(c);
}

Key keyFromName(std::string_view name) {
    // Every name in the table is longer than one byte, so a single byte can skip the search. A
    // non-ASCII character such as "é" is searched for, not found, and handled as a character
    // below.
    if (name.size() > 1)
        if (auto it = tables().byName.find(lower(name)); it != tables().byName.end()) return it->second;
    // Written as text, a space, a tab or a line's end is no key's name; only a letter, a digit or a
    // sign is.
    const char32_t c = oneCharacter(name);
    // So " " gives no key although "Space" does, and text that is not exactly one character, such
    // as a misspelt name, ends here too.
    if (c == 0 || (c < 0x80 && !std::isgraph(static_cast<unsigned char>(c)))) return Key::None;
    // Folds the case, so "q" and "Q" give the same key.
    return characterKey(c);
}

// Takes any number, for instance one that was stored, and lets through those keyName can name: 97
// gives the A key, while 65 or a negative number gives Key::None.
Key keyFromCode(int32_t code) {
    const auto key = static_cast<Key>(code);
    return keyName(key).empty() ? Key::None : key;
}

// In the table's order. Character keys such as letters and digits are not among them.
std::vector<Key> namedKeys() {
    std::vector<Key> out;
    for (const NamedKey& k : kNamed)
        out.push_back(k.key);
    return out;
}

} // namespace rr
