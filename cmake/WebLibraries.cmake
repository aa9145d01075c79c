# The libraries of the browser build. tools/web-deps builds, from the system's source packages, the
# ones the system has no WebAssembly build of into a prefix (ROADROT_WEB_DEPS); pkg-config finds
# them there as it finds the system's for the desktop. OpenAL (over Web Audio) and OpenGL (WebGL 2)
# come with emscripten itself, so they are link flags under the names the desktop's packages have.
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(ROADROT_WEB_DEPS_DEFAULT "$ENV{XDG_CACHE_HOME}/road-rot/web-deps")
else()
  set(ROADROT_WEB_DEPS_DEFAULT "$ENV{HOME}/.cache/road-rot/web-deps")
endif()
set(ROADROT_WEB_DEPS "${ROADROT_WEB_DEPS_DEFAULT}" CACHE PATH
  "Prefix holding the libraries built to WebAssembly (tools/web-deps)")
if(NOT EXISTS "${ROADROT_WEB_DEPS}/lib/pkgconfig/bullet.pc")
  message(FATAL_ERROR "no WebAssembly libraries in ${ROADROT_WEB_DEPS}: tools/web-deps builds them")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${ROADROT_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Static libraries all: each brings the libraries it needs itself (libpng its zlib).
set(PKG_CONFIG_ARGN --static)
list(APPEND CMAKE_FIND_ROOT_PATH "${ROADROT_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${ROADROT_WEB_DEPS}")

add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE -lopenal)
add_library(PkgConfig::GL INTERFACE IMPORTED)
target_link_options(PkgConfig::GL INTERFACE -sUSE_WEBGL2=1 -sFULL_ES3=1)

# Only libcurl's headers: the engine loads libcurl when it first downloads (a browser has none, so
# each download fails with its reason until the browser's own transport stands in).
find_path(CURL_INCLUDE_DIRS curl/curl.h REQUIRED)

# Emscripten 3.1.6's libc++ has coroutines under the TS's names only: cmake/web-compat/coroutine
# gives them the standard's, which clang 14 takes with a word that the TS's go in LLVM 15 (this
# build's compiler is 14), and std::bit_cast (cmake/web-compat/bit).
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The game is compiled as its libraries were (tools/web-deps): optimised across both at the link,
# for the same WebAssembly features.
file(READ "${ROADROT_WEB_DEPS}/share/road-rot/wasm-flags" ROADROT_WASM_FLAGS)
separate_arguments(ROADROT_WASM_FLAGS UNIX_COMMAND "${ROADROT_WASM_FLAGS}")
add_compile_options(${ROADROT_WASM_FLAGS})
add_link_options(${ROADROT_WASM_FLAGS})

# The game catches the exceptions its parsers throw on bad input, with WebAssembly's own exception
# handling: it costs nothing until one is thrown, where emscripten's JavaScript exceptions make every
# call that could throw dearer. The page's main loop returns to the browser at each step rather than
# unwind the stack (cmake/Web.cmake), so nothing asks for the other. The libraries (tools/web-deps)
# throw nothing across their calls, and are linked as they were built.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# emcc runs parts of itself with node, which finds the system's node modules only where NODE_PATH
# says (tools/web-env): what the configure was given holds for every link of the build after it.
if(DEFINED ENV{NODE_PATH})
  set(ROADROT_NODE_PATH "$ENV{NODE_PATH}" CACHE STRING "Where emcc's node finds its modules")
endif()
if(ROADROT_NODE_PATH)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${ROADROT_NODE_PATH}")
endif()
