// The game's own keys: the names scene data, input scripts and captions write, and the numbers the
// player's bindings were stored as, keep meaning the keys they always meant.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/input/input.h"
#include "platform/input/keys.h"

using namespace rr;

namespace {

constexpr Key ch(char32_t c) {
    return static_cast<Key>(c);
}

// Names as written in the game's scenes, its tests' input scripts and older stored captions.
struct OldName {
    const char* name;
    Key key;
};
constexpr OldName kOldNames[] = {
    {"Return", Key::Return},
    {"return", Key::Return},
    {"Keypad Enter", Key::KeypadEnter},
    {"Escape", Key::Escape},
    {"AC Back", Key::ACBack},
    {"Space", Key::Space},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"Delete", Key::Delete},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Left Shift", Key::LeftShift},
    {"Right Shift", Key::RightShift},
    {"Left Ctrl", Key::LeftCtrl},
    {"Right Alt", Key::RightAlt},
    {"F1", Key::F1},
    {"F11", Key::F11},
    {"F13", Key::F13},
    {"PageUp", Key::PageUp},
    {"Home", Key::Home},
    {"Keypad 7", Key::Keypad7},
    {"keypad 7", Key::Keypad7},
    {"Keypad +", Key::KeypadPlus},
    {"Keypad = (AS400)", Key::KeypadEqualsAS400},
    {"Gamepad A", Key::GamepadA},
    {"gamepad b", Key::GamepadB},
    {"Gamepad Start", Key::GamepadStart},
    {"Gamepad Back", Key::GamepadBack},
    {"GAMEPAD LB", Key::GamepadLB},
    {"Gamepad Right", Key::GamepadRight},
    {"A", ch('a')},
    {"a", ch('a')},
    {"d", ch('d')},
    {"P", ch('p')},
    {"K", ch('k')},
    {"M", ch('m')},
    {"1", ch('1')},
    {"4", ch('4')},
    {";", ch(';')},
    {"[", ch('[')},
    {"\xc3\xa4", ch(0xE4)}, // a letter beyond ASCII, by its own case
    {"\xc3\x84", ch(0xC4)},
    // What names no key stays no key.
    {"Retur", Key::None},
    {"Nokey", Key::None},
    {"Gamepad", Key::None},
    {"Gamepad Z", Key::None},
    {"Left ", Key::None},
    {"", Key::None},
    {" ", Key::None},
    {"\t", Key::None},
    {"\xc3", Key::None},
    {"\xc3\xa4\xc3\xa4", Key::None},
    {"\xed\xa0\x80", Key::None}, // a surrogate is no character
};

TEST(GameKeys, OldNamesMeanTheSameKeys) {
    for (const OldName& c : kOldNames)
        EXPECT_EQ(keyFromName(c.name), c.key) << '"' << c.name << '"';
}

// Bindings stored by earlier versions of the game, number for number.
struct StoredCode {
    int32_t code;
    const char* name;
};
constexpr StoredCode kStoredCodes[] = {
    {0x40000050, "Left"},
    {0x4000004F, "Right"},
    {0x40000052, "Up"},
    {0x40000051, "Down"},
    {32, "Space"},
    {13, "Return"},
    {27, "Escape"},
    {9, "Tab"},
    {8, "Backspace"},
    {127, "Delete"},
    {'a', "A"},
    {'p', "P"},
    {'1', "1"},
    {'4', "4"},
    {'[', "["},
    {0xE4, "\xc3\xa4"},
    {0x400000E1, "Left Shift"},
    {0x400000E0, "Left Ctrl"},
    {0x4000005F, "Keypad 7"},
    {0x40000058, "Keypad Enter"},
    {0x40000044, "F11"},
    {0x4000010E, "AC Back"},
    {0x20000000, "Gamepad A"},
    {0x20000001, "Gamepad B"},
    {0x20000004, "Gamepad Start"},
    {0x20000007, "Gamepad RB"},
    {0x2000000B, "Gamepad Right"},
};

TEST(GameKeys, StoredNumbersMeanTheSameKeys) {
    for (const StoredCode& c : kStoredCodes) {
        EXPECT_EQ(Input::keyFromCode(c.code), c.name) << c.code;
        EXPECT_EQ(Input::keyCode(c.name), c.code) << c.name << ": a binding stores the number it always did";
    }
}

TEST(GameKeys, NumbersThatAreNoKeyReadAsNone) {
    for (int32_t code : {0, -1, 1, 5, 31, int32_t{'A'}, int32_t{'Z'}, 0xD800, 0x110000, 0x7fffffff,
                         0x20000000 + 12, 0x20000000 - 1, 0x40000000, 0x40000000 + 512})
        EXPECT_EQ(keyFromCode(code), Key::None) << code;
}

TEST(GameKeys, EveryNamedKeyHasOneNameThatLeadsBackToIt) {
    std::set<std::string> names;
    for (Key k : namedKeys()) {
        const std::string name = keyName(k);
        ASSERT_FALSE(name.empty()) << static_cast<int32_t>(k);
        EXPECT_TRUE(names.insert(name).second) << "two keys called " << name;
        EXPECT_EQ(keyFromName(name), k) << name;
        EXPECT_EQ(keyFromCode(static_cast<int32_t>(k)), k) << name;
    }
    EXPECT_GT(names.size(), 180u);
}

TEST(GameKeys, CharactersAreKeysByTheirSmallForm) {
    EXPECT_EQ(characterKey(U'Q'), characterKey(U'q'));
    EXPECT_EQ(keyName(characterKey(U'q')), "Q");
    EXPECT_EQ(characterKey(U' '), Key::Space) << "a backend's space is the named key";
    EXPECT_EQ(characterKey(U'\r'), Key::Return);
    EXPECT_EQ(characterKey(U'\x01'), Key::None);
    EXPECT_EQ(characterKey(0xDC00), Key::None);
    EXPECT_EQ(characterKey(0x110000), Key::None);
    EXPECT_EQ(keyName(characterKey(0x1F697)), "\xf0\x9f\x9a\x97");
}

} // namespace
