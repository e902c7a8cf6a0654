# Debian's emscripten, with the libraries tools/web-deps built searched first:
# emscripten's own cache holds an SDL2 config that would pull in its port.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(DEFINED ENV{DINO_WEB_CACHE} AND NOT "$ENV{DINO_WEB_CACHE}" STREQUAL "")
  set(DINO_WEB_PREFIX "$ENV{DINO_WEB_CACHE}/prefix" CACHE PATH "Browser libraries")
else()
  set(DINO_WEB_PREFIX "$ENV{HOME}/.cache/dino-puzzle/web-deps/prefix" CACHE PATH "Browser libraries")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${DINO_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${DINO_WEB_PREFIX}")
# The host's .pc files must not leak in.
set(ENV{PKG_CONFIG_LIBDIR} "${DINO_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "${DINO_WEB_PREFIX}/lib/pkgconfig")
