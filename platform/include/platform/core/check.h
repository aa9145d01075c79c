#pragma once
// Assertions for the code's own mistakes: a handle read while it is empty, an index past its table,
// an id removed twice. They stop a Debug or sanitizer build where the mistake happens, with its
// message, file and line, instead of a crash somewhere later; they are compiled out of the others.
// Bad input from outside (files, settings, downloads) is never asserted on: it gets a message and a
// fallback.
#include <string_view>

#if !defined(NDEBUG) || defined(ROADROT_ASSERTS)
#define RR_ASSERTS_ON 1
#else
#define RR_ASSERTS_ON 0
#endif

namespace rr {
// Prints the message, the condition, the file and the line to standard error, then aborts.
[[noreturn]] void assertFailed(std::string_view message, const char* condition, const char* file, int line);
} // namespace rr

// The message is any string; it is only made when the condition fails.
#if RR_ASSERTS_ON
#define RR_ASSERT(cond, message)                                                                             \
    ((cond) ? static_cast<void>(0) : ::rr::assertFailed((message), #cond, __FILE__, __LINE__))
#else
// Unevaluated, so what only the check reads still counts as used.
#define RR_ASSERT(cond, message) static_cast<void>(sizeof(!(cond)))
#endif
