/*
 * Checks that text is a plausible http or https address and tells whether its host is this
 * machine. Both checks get the host from hostOf, so they agree on where it starts and ends.
 */
#include "platform/core/web_address.h"

#include <cctype>

namespace rr {
namespace {

// Long enough for any store or feed address; a longer one is junk, not a link.
constexpr size_t kMaxLength = 2048;

// Only s is lowered, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The host part of an http or https address (after any user part, without the port); empty when
// it names none.
std::string_view hostOf(std::string_view address) {
    size_t rest = startsWithNoCase(address, "https://") ? 8 : startsWithNoCase(address, "http://") ? 7 : 0;
    if (!rest) return {};
    // The host is cut off before looking for a user part, so an @ in the path or query is not
    // mistaken for one. The last @ counts: "a@b@c:80" leaves "c:80".
    size_t hostEnd = address.find_first_of("/?#", rest);
    std::string_view host =
        address.substr(rest, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - rest);
    if (auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    return host;
}

} // namespace

Status checkWebAddress(std::string_view address) {
    if (address.empty()) return fail("the address is empty");
    if (address.size() > kMaxLength)
        return fail("the address is longer than " + std::to_string(kMaxLength) + " characters");
    if (!startsWithNoCase(address, "https://") && !startsWithNoCase(address, "http://"))
        return fail("not an http or https address");
    for (char ch : address) {
        // As a signed char, a byte above 127 would be negative and be refused below as a control
        // character.
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ') return fail("it contains a space");
        if (c < 0x20 || c == 0x7f) return fail("it contains a control character");
        if (c == '"' || c == '\'' || c == '`' || c == '<' || c == '>' || c == '\\')
            return fail(std::string("it contains the character ") + ch);
    }
    std::string_view host = hostOf(address);
    // A host that starts with a colon is a port with no name before it.
    if (host.empty() || host[0] == ':') return fail("it names no host");
    return {};
}

bool onThisMachine(std::string_view address) {
    std::string_view host = hostOf(address);
    // Bracketed hosts are settled before the port is cut, because an IPv6 address contains colons
    // itself.
    if (host.starts_with("[")) return host.starts_with("[::1]");
    // "localhost:8080" becomes "localhost"; with no colon, find gives npos and the host stays
    // whole.
    host = host.substr(0, host.find(':'));
    std::string lower;
    for (char c : host)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "localhost" || lower.starts_with("127.");
}

} // namespace rr
