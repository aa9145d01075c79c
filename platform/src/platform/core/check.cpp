#include "platform/core/check.h"

#include <cstdio>
#include <cstdlib>

namespace rr {

void assertFailed(std::string_view message, const char* condition, const char* file, int line) {
    // Straight to standard error, past any log sink: a test capturing the log must not swallow it.
    std::fprintf(stderr, "%s:%d: assertion failed: %.*s (%s)\n", file, line, static_cast<int>(message.size()),
                 message.data(), condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace rr
