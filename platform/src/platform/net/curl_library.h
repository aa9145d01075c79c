#pragma once
// libcurl, loaded when the first download asks for it rather than when the game starts: linked
// in, it and its own libraries (TLS, Kerberos, LDAP, SSH: about forty) are loaded and relocated
// before the first frame of every run, most of which never download anything. Without it the
// game plays on and each download fails with a reason.
#include <curl/curl.h>

#include <string>

#include "platform/core/result.h"

namespace rr {

struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
};

// The file the game loads: the soname of the libcurl it was built against.
inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

// Loads libcurl from `file` (a name the dynamic loader looks up, or a path) and finds each function
// the downloads use. Never fails loudly: a library that is missing, or lacks one of them, fails
// with the problem in a few words. The library stays loaded for the program's life.
Result<CurlLibrary> loadCurlLibrary(const char* file);

} // namespace rr
