// The desktop's keys as the game's: SDL's key codes and scancodes, and its gamepad buttons, each
// mapped to the game's Key (keys.h). Nothing outside the SDL backend sees SDL's own numbers.
#include <array>
#include <utility>

#include "platform/input/sdl_input.h"

namespace rr {
namespace {

// Every key SDL 2 names, by its place on the keyboard. Two places can be one key (SDL's second
// Return).
constexpr std::pair<SDL_Scancode, Key> kScancodes[] = {
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_CAPSLOCK, Key::CapsLock},
    {SDL_SCANCODE_F1, Key::F1},
    {SDL_SCANCODE_F2, Key::F2},
    {SDL_SCANCODE_F3, Key::F3},
    {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5},
    {SDL_SCANCODE_F6, Key::F6},
    {SDL_SCANCODE_F7, Key::F7},
    {SDL_SCANCODE_F8, Key::F8},
    {SDL_SCANCODE_F9, Key::F9},
    {SDL_SCANCODE_F10, Key::F10},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_PRINTSCREEN, Key::PrintScreen},
    {SDL_SCANCODE_SCROLLLOCK, Key::ScrollLock},
    {SDL_SCANCODE_PAUSE, Key::Pause},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_NUMLOCKCLEAR, Key::Numlock},
    {SDL_SCANCODE_KP_DIVIDE, Key::KeypadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, Key::KeypadMultiply},
    {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},
    {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
    {SDL_SCANCODE_KP_1, Key::Keypad1},
    {SDL_SCANCODE_KP_2, Key::Keypad2},
    {SDL_SCANCODE_KP_3, Key::Keypad3},
    {SDL_SCANCODE_KP_4, Key::Keypad4},
    {SDL_SCANCODE_KP_5, Key::Keypad5},
    {SDL_SCANCODE_KP_6, Key::Keypad6},
    {SDL_SCANCODE_KP_7, Key::Keypad7},
    {SDL_SCANCODE_KP_8, Key::Keypad8},
    {SDL_SCANCODE_KP_9, Key::Keypad9},
    {SDL_SCANCODE_KP_0, Key::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod},
    {SDL_SCANCODE_APPLICATION, Key::Application},
    {SDL_SCANCODE_POWER, Key::Power},
    {SDL_SCANCODE_KP_EQUALS, Key::KeypadEquals},
    {SDL_SCANCODE_F13, Key::F13},
    {SDL_SCANCODE_F14, Key::F14},
    {SDL_SCANCODE_F15, Key::F15},
    {SDL_SCANCODE_F16, Key::F16},
    {SDL_SCANCODE_F17, Key::F17},
    {SDL_SCANCODE_F18, Key::F18},
    {SDL_SCANCODE_F19, Key::F19},
    {SDL_SCANCODE_F20, Key::F20},
    {SDL_SCANCODE_F21, Key::F21},
    {SDL_SCANCODE_F22, Key::F22},
    {SDL_SCANCODE_F23, Key::F23},
    {SDL_SCANCODE_F24, Key::F24},
    {SDL_SCANCODE_EXECUTE, Key::Execute},
    {SDL_SCANCODE_HELP, Key::Help},
    {SDL_SCANCODE_MENU, Key::Menu},
    {SDL_SCANCODE_SELECT, Key::Select},
    {SDL_SCANCODE_STOP, Key::Stop},
    {SDL_SCANCODE_AGAIN, Key::Again},
    {SDL_SCANCODE_UNDO, Key::Undo},
    {SDL_SCANCODE_CUT, Key::Cut},
    {SDL_SCANCODE_COPY, Key::Copy},
    {SDL_SCANCODE_PASTE, Key::Paste},
    {SDL_SCANCODE_FIND, Key::Find},
    {SDL_SCANCODE_MUTE, Key::Mute},
    {SDL_SCANCODE_VOLUMEUP, Key::VolumeUp},
    {SDL_SCANCODE_VOLUMEDOWN, Key::VolumeDown},
    {SDL_SCANCODE_KP_COMMA, Key::KeypadComma},
    {SDL_SCANCODE_KP_EQUALSAS400, Key::KeypadEqualsAS400},
    {SDL_SCANCODE_ALTERASE, Key::AltErase},
    {SDL_SCANCODE_SYSREQ, Key::SysReq},
    {SDL_SCANCODE_CANCEL, Key::Cancel},
    {SDL_SCANCODE_CLEAR, Key::Clear},
    {SDL_SCANCODE_PRIOR, Key::Prior},
    {SDL_SCANCODE_RETURN2, Key::Return},
    {SDL_SCANCODE_SEPARATOR, Key::Separator},
    {SDL_SCANCODE_OUT, Key::Out},
    {SDL_SCANCODE_OPER, Key::Oper},
    {SDL_SCANCODE_CLEARAGAIN, Key::ClearAgain},
    {SDL_SCANCODE_CRSEL, Key::CrSel},
    {SDL_SCANCODE_EXSEL, Key::ExSel},
    {SDL_SCANCODE_KP_00, Key::Keypad00},
    {SDL_SCANCODE_KP_000, Key::Keypad000},
    {SDL_SCANCODE_THOUSANDSSEPARATOR, Key::ThousandsSeparator},
    {SDL_SCANCODE_DECIMALSEPARATOR, Key::DecimalSeparator},
    {SDL_SCANCODE_CURRENCYUNIT, Key::CurrencyUnit},
    {SDL_SCANCODE_CURRENCYSUBUNIT, Key::CurrencySubUnit},
    {SDL_SCANCODE_KP_LEFTPAREN, Key::KeypadLeftParen},
    {SDL_SCANCODE_KP_RIGHTPAREN, Key::KeypadRightParen},
    {SDL_SCANCODE_KP_LEFTBRACE, Key::KeypadLeftBrace},
    {SDL_SCANCODE_KP_RIGHTBRACE, Key::KeypadRightBrace},
    {SDL_SCANCODE_KP_TAB, Key::KeypadTab},
    {SDL_SCANCODE_KP_BACKSPACE, Key::KeypadBackspace},
    {SDL_SCANCODE_KP_A, Key::KeypadA},
    {SDL_SCANCODE_KP_B, Key::KeypadB},
    {SDL_SCANCODE_KP_C, Key::KeypadC},
    {SDL_SCANCODE_KP_D, Key::KeypadD},
    {SDL_SCANCODE_KP_E, Key::KeypadE},
    {SDL_SCANCODE_KP_F, Key::KeypadF},
    {SDL_SCANCODE_KP_XOR, Key::KeypadXOR},
    {SDL_SCANCODE_KP_POWER, Key::KeypadCaret},
    {SDL_SCANCODE_KP_PERCENT, Key::KeypadPercent},
    {SDL_SCANCODE_KP_LESS, Key::KeypadLess},
    {SDL_SCANCODE_KP_GREATER, Key::KeypadGreater},
    {SDL_SCANCODE_KP_AMPERSAND, Key::KeypadAmpersand},
    {SDL_SCANCODE_KP_DBLAMPERSAND, Key::KeypadDoubleAmpersand},
    {SDL_SCANCODE_KP_VERTICALBAR, Key::KeypadVerticalBar},
    {SDL_SCANCODE_KP_DBLVERTICALBAR, Key::KeypadDoubleVerticalBar},
    {SDL_SCANCODE_KP_COLON, Key::KeypadColon},
    {SDL_SCANCODE_KP_HASH, Key::KeypadHash},
    {SDL_SCANCODE_KP_SPACE, Key::KeypadSpace},
    {SDL_SCANCODE_KP_AT, Key::KeypadAt},
    {SDL_SCANCODE_KP_EXCLAM, Key::KeypadExclamation},
    {SDL_SCANCODE_KP_MEMSTORE, Key::KeypadMemStore},
    {SDL_SCANCODE_KP_MEMRECALL, Key::KeypadMemRecall},
    {SDL_SCANCODE_KP_MEMCLEAR, Key::KeypadMemClear},
    {SDL_SCANCODE_KP_MEMADD, Key::KeypadMemAdd},
    {SDL_SCANCODE_KP_MEMSUBTRACT, Key::KeypadMemSubtract},
    {SDL_SCANCODE_KP_MEMMULTIPLY, Key::KeypadMemMultiply},
    {SDL_SCANCODE_KP_MEMDIVIDE, Key::KeypadMemDivide},
    {SDL_SCANCODE_KP_PLUSMINUS, Key::KeypadPlusMinus},
    {SDL_SCANCODE_KP_CLEAR, Key::KeypadClear},
    {SDL_SCANCODE_KP_CLEARENTRY, Key::KeypadClearEntry},
    {SDL_SCANCODE_KP_BINARY, Key::KeypadBinary},
    {SDL_SCANCODE_KP_OCTAL, Key::KeypadOctal},
    {SDL_SCANCODE_KP_DECIMAL, Key::KeypadDecimal},
    {SDL_SCANCODE_KP_HEXADECIMAL, Key::KeypadHexadecimal},
    {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_LGUI, Key::LeftGUI},
    {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_RGUI, Key::RightGUI},
    {SDL_SCANCODE_MODE, Key::ModeSwitch},
    {SDL_SCANCODE_AUDIONEXT, Key::AudioNext},
    {SDL_SCANCODE_AUDIOPREV, Key::AudioPrev},
    {SDL_SCANCODE_AUDIOSTOP, Key::AudioStop},
    {SDL_SCANCODE_AUDIOPLAY, Key::AudioPlay},
    {SDL_SCANCODE_AUDIOMUTE, Key::AudioMute},
    {SDL_SCANCODE_MEDIASELECT, Key::MediaSelect},
    {SDL_SCANCODE_WWW, Key::WWW},
    {SDL_SCANCODE_MAIL, Key::Mail},
    {SDL_SCANCODE_CALCULATOR, Key::Calculator},
    {SDL_SCANCODE_COMPUTER, Key::Computer},
    {SDL_SCANCODE_AC_SEARCH, Key::ACSearch},
    {SDL_SCANCODE_AC_HOME, Key::ACHome},
    {SDL_SCANCODE_AC_BACK, Key::ACBack},
    {SDL_SCANCODE_AC_FORWARD, Key::ACForward},
    {SDL_SCANCODE_AC_STOP, Key::ACStop},
    {SDL_SCANCODE_AC_REFRESH, Key::ACRefresh},
    {SDL_SCANCODE_AC_BOOKMARKS, Key::ACBookmarks},
    {SDL_SCANCODE_BRIGHTNESSDOWN, Key::BrightnessDown},
    {SDL_SCANCODE_BRIGHTNESSUP, Key::BrightnessUp},
    {SDL_SCANCODE_DISPLAYSWITCH, Key::DisplaySwitch},
    {SDL_SCANCODE_KBDILLUMTOGGLE, Key::KBDIllumToggle},
    {SDL_SCANCODE_KBDILLUMDOWN, Key::KBDIllumDown},
    {SDL_SCANCODE_KBDILLUMUP, Key::KBDIllumUp},
    {SDL_SCANCODE_EJECT, Key::Eject},
    {SDL_SCANCODE_SLEEP, Key::Sleep},
    {SDL_SCANCODE_APP1, Key::App1},
    {SDL_SCANCODE_APP2, Key::App2},
    {SDL_SCANCODE_AUDIOREWIND, Key::AudioRewind},
    {SDL_SCANCODE_AUDIOFASTFORWARD, Key::AudioFastForward},
    {SDL_SCANCODE_SOFTLEFT, Key::SoftLeft},
    {SDL_SCANCODE_SOFTRIGHT, Key::SoftRight},
    {SDL_SCANCODE_CALL, Key::Call},
    {SDL_SCANCODE_ENDCALL, Key::EndCall},
};

} // namespace

// Turns a place on the keyboard into its Key by a direct index into a table filled from
// kScancodes. keyOf uses it twice: for the scancode packed into a key code, and as a last resort
// for the event's own place. The list has no letters and none of the main row's digits, so those
// places yield no key here; such keys get theirs from their code in keyOf.
Key keyOfScancode(SDL_Scancode scancode) {
    // Built on the first call and kept for the program's life, so later lookups are one array read
    // instead of a walk through the list. C++ makes this first-time setup happen once even when
    // two threads arrive together.
    static const auto table = [] {
        // The braces zero every slot. A place without a row in kScancodes keeps that zero, so it
        // reads as Key::None only as long as None is the enumerator with value 0.
        std::array<Key, SDL_NUM_SCANCODES> t{};
        // Rows may share a Key, as RETURN and RETURN2 do, because each fills its own slot. Two
        // rows for one scancode would not be reported: the later one would win.
        for (const auto& [sc, key] : kScancodes)
            t[static_cast<size_t>(sc)] = key;
        return t;
    }();
    // The unsigned cast lets one comparison catch both ends: a negative scancode such as -1
    // becomes a huge number and fails the size check just as SDL_NUM_SCANCODES itself does. keyOf
    // can pass such values, since it cuts the scancode out of whatever code the event carries.
    const auto i = static_cast<size_t>(scancode);
    return i < table.size() ? table[i] : Key::None;
}

// Tries three sources in order: the back key by either of its numbers, then the key code, then the
// place. The code goes before the place so that the layout decides: on a French keyboard the place
// SDL calls Q sends the code 'a', and it is 'a' that gets looked up. The back key is tested ahead
// of both, since an event with the back scancode but another code would otherwise be taken for the
// key its code names.
Key keyOf(const SDL_Keysym& k) {
    // A phone's back key, however SDL reports it.
    if (k.scancode == SDL_SCANCODE_AC_BACK || k.sym == SDLK_AC_BACK) return Key::ACBack;
    // None here means that the code named nothing, which is what sends the last line to the place.
    // A code of 0 (SDLK_UNKNOWN) takes neither branch below and arrives there unchanged.
    Key key = Key::None;
    // SDL builds the code of a key that types no character from its scancode with bit 30 set.
    // SDLK_F1 is 0x4000003A: clearing the bit leaves 0x3A, or 58, which is SDL_SCANCODE_F1, and
    // the table gives Key::F1. Codes without the bit are characters and go to characterKey, so
    // this test has to come first: a marked code is also above 0 and would pass for a character.
    if (k.sym & SDLK_SCANCODE_MASK)
        key = keyOfScancode(static_cast<SDL_Scancode>(k.sym & ~SDLK_SCANCODE_MASK));
    else if (k.sym > 0)
        key = characterKey(static_cast<char32_t>(k.sym));
    // SDL names a few keys (an unmapped one, say) only by their place.
    return key != Key::None ? key : keyOfScancode(k.scancode);
}

// Only the buttons listed here reach the game. They map to the Gamepad keys and never to keyboard
// ones, so a binding can tell the pad from the keyboard. The parameter is a Uint8, as in SDL's
// button events, so SDL_CONTROLLER_BUTTON_INVALID (-1) arrives as 255 and ends in the default.
Key keyOfButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return Key::GamepadA;
    case SDL_CONTROLLER_BUTTON_B:
        return Key::GamepadB;
    case SDL_CONTROLLER_BUTTON_X:
        return Key::GamepadX;
    case SDL_CONTROLLER_BUTTON_Y:
        return Key::GamepadY;
    case SDL_CONTROLLER_BUTTON_START:
        return Key::GamepadStart;
    case SDL_CONTROLLER_BUTTON_BACK:
        return Key::GamepadBack;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return Key::GamepadLB;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return Key::GamepadRB;
    // The directional pad has keys of its own: up is GamepadUp, not the Up of the keyboard's
    // arrow.
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::GamepadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::GamepadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::GamepadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::GamepadRight;
    // Takes in the guide button and the presses of the two sticks, along with numbers that a newer
    // SDL may add.
    default:
        return Key::None;
    }
}

} // namespace rr
