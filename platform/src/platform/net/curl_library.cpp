#include "platform/net/curl_library.h"

#include <dlfcn.h>

namespace rr {

namespace {

// The first function missing is the one the problem names.
template <typename F> void find(void* handle, const char* name, F& slot, std::string& problem) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot && problem.empty()) problem = std::string("it has no ") + name;
}

} // namespace

Result<CurlLibrary> loadCurlLibrary(const char* file) {
    CurlLibrary lib;
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return fail(why ? why : std::string(file) + " could not be loaded");
    }
    std::string p;
    find(handle, "curl_global_init", lib.global_init, p);
    find(handle, "curl_global_cleanup", lib.global_cleanup, p);
    find(handle, "curl_multi_init", lib.multi_init, p);
    find(handle, "curl_multi_cleanup", lib.multi_cleanup, p);
    find(handle, "curl_multi_wakeup", lib.multi_wakeup, p);
    find(handle, "curl_multi_perform", lib.multi_perform, p);
    find(handle, "curl_multi_info_read", lib.multi_info_read, p);
    find(handle, "curl_multi_poll", lib.multi_poll, p);
    find(handle, "curl_multi_add_handle", lib.multi_add_handle, p);
    find(handle, "curl_multi_remove_handle", lib.multi_remove_handle, p);
    find(handle, "curl_easy_init", lib.easy_init, p);
    find(handle, "curl_easy_reset", lib.easy_reset, p);
    find(handle, "curl_easy_setopt", lib.easy_setopt, p);
    find(handle, "curl_easy_getinfo", lib.easy_getinfo, p);
    find(handle, "curl_easy_cleanup", lib.easy_cleanup, p);
    find(handle, "curl_easy_strerror", lib.easy_strerror, p);
    // A library without all of them is not used at all (and stays loaded: unloading libcurl's
    // TLS libraries is not safe while other threads may hold their state).
    if (!p.empty()) return fail(p);
    return lib;
}

} // namespace rr
