#pragma once
// What the game accepts as a web address to open or download: http or https only, with a host, and
// none of the characters that a well-formed address never carries unencoded (spaces, controls,
// quotes, angle brackets, backslashes). Everything else (file:, javascript:, a bare path, an
// address an attacker padded with quotes) is refused before it reaches a browser or a socket.
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace rr {

// Succeeds when `address` may be opened; otherwise fails with why not, in a few words ("not an
// http or https address", "it names no host", "it contains a space").
Status checkWebAddress(std::string_view address);
// Whether an accepted address names this machine: localhost, 127.x.x.x or [::1].
bool onThisMachine(std::string_view address);

} // namespace rr
