# The browser build's programs (tools/build-web). The engine and every game component are the
# desktop's, unchanged; what differs is how each program is linked:
#
#   roadrot         the game for node (roadrot.js + roadrot.wasm): --headless runs as natively,
#                   on the real file system (NODERAWFS), reading the checkout's scenes
#   roadrot_web     the page: web/index.html, index.js, index.wasm and index.data, the game's scenes
#                   and assets packed into the last
#
# The browser's own platform code goes in platform/src/platform/web/ (every .cpp there is built into the
# engine for this build only): its backend draws the game into the canvas of the page
# platform/src/platform/web/shell.html. The page runs the game's own main (src/main.cpp) with the command
# line the page gives it in Module.arguments (?args=... in the page's address), or
# platform/src/platform/web/main.cpp when there is one.

# Both: memory grows as the scenes load; 5 MB of stack as the desktop's main thread has room for the
# scene loader's recursion.
# The engine's downloads go through the browser's transport (platform/src/platform/web/fetch_transport.cpp,
# the page's own fetch), in every program that links it; run by a node without fetch, each fails with
# its reason.
set(ROADROT_WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=5MB)
# Node: the file system is the machine's, the scenes are read where they lie. Its main loop is the
# desktop's, and the process ends with the run, with its exit status.
set(ROADROT_NODE_LINK ${ROADROT_WEB_LINK} -sEXIT_RUNTIME=1 -sENVIRONMENT=node -sNODERAWFS=1
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/node_environment.js")

target_link_options(roadrot PRIVATE ${ROADROT_NODE_LINK})
set_property(TARGET roadrot APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/node_environment.js)

if(EXISTS ${CMAKE_SOURCE_DIR}/platform/src/platform/web/main.cpp)
  set(ROADROT_WEB_MAIN platform/src/platform/web/main.cpp)
else()
  set(ROADROT_WEB_MAIN src/main.cpp)
endif()
add_executable(roadrot_web ${ROADROT_WEB_MAIN})
target_link_libraries(roadrot_web PRIVATE ${ROADROT_LIBS})
# The packed file system holds the scenes at /scenes and the assets beside them.
target_compile_definitions(roadrot_web PRIVATE ROADROT_SCENES_DIR="/scenes"
  ROADROT_INSTALLED_SCENES="/scenes")
set_target_properties(roadrot_web PROPERTIES OUTPUT_NAME index SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web)
# The page's data: what is fetched before the first frame, in one file (index.data) beside the
# .wasm. The scenes carry the ads catalogue (scenes/ads); assets the game's own fonts.
# The page is not minified: emcc 3.1.6 would call an htmlmin the system does not have.
target_link_options(roadrot_web PRIVATE ${ROADROT_WEB_LINK} -sENVIRONMENT=web -sMINIFY_HTML=0
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/scenes"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.py"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/src/platform/web/pre.js")
set_property(TARGET roadrot_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/src/platform/web/pre.js)
# The browser steps the app's main loop at its animation frames (platform/src/platform/web/web_loop.cpp):
# main returns once the first frame is ready, and the runtime lives on without EXIT_RUNTIME, as the
# page does. The store's folder is IndexedDB's (IDBFS, mounted by pre.js). WebGL 2 only: the
# renderer's OpenGL ES 3.0.
target_link_options(roadrot_web PRIVATE -sEXIT_RUNTIME=0 -lidbfs.js -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
if(EXISTS ${CMAKE_SOURCE_DIR}/platform/src/platform/web/shell.html)
  target_link_options(roadrot_web PRIVATE "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/platform/src/platform/web/shell.html")
  set_property(TARGET roadrot_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/src/platform/web/shell.html)
endif()
# The packed data changes when a scene does; the link is what packs it.
file(GLOB_RECURSE ROADROT_WEB_DATA CONFIGURE_DEPENDS scenes/* assets/*)
set_property(TARGET roadrot_web APPEND PROPERTY LINK_DEPENDS ${ROADROT_WEB_DATA})

# The engine's functions written in JavaScript, for every program that links it.
file(GLOB ROADROT_WEB_JS_LIBRARIES CONFIGURE_DEPENDS platform/src/platform/app/*.js)
foreach(library ${ROADROT_WEB_JS_LIBRARIES})
  target_link_options(roadrot_platform INTERFACE "SHELL:--js-library ${library}")
  set_property(TARGET roadrot_platform APPEND PROPERTY INTERFACE_LINK_DEPENDS ${library})
endforeach()
