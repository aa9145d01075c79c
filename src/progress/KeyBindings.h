#pragma once
// The player's key bindings, kept: the game's actions (StoredKeys::keyBindings) defined with their
// default keys, the stored bindings brought back when input starts, and every change stored at once.
#include <string>
#include <string_view>

#include "platform/input/input.h"

namespace KeyBindings {

// Binds and stores; refused as rr::Actions::bind refuses (`taken` names the action holding the key).
rr::Actions::Bind bind(std::string_view action, std::string_view key, std::string* taken = nullptr);
// Every action back on its default key, stored.
void restoreDefaults();
// Brings the stored bindings back (the input's loader; tests call it after swapping the store).
void load();

} // namespace KeyBindings
