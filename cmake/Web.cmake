# Dependencies of the browser build: the static libraries tools/web-deps built
# into DINO_WEB_PREFIX, under the target names the native build uses.
if(NOT EXISTS "${DINO_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${DINO_WEB_PREFIX}: run tools/web-deps")
endif()

# SDL2_image's config asks for libpng although PNG comes from its built-in loader.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)

add_library(PkgConfig::SDL2X INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2X INTERFACE SDL2_image::SDL2_image-static
  SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static)

# Header-only libraries, linked into the prefix from Debian's -dev packages.
foreach(lib glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${lib} INTERFACE IMPORTED)
  target_include_directories(${lib} SYSTEM INTERFACE "${DINO_WEB_PREFIX}/include")
endforeach()
# The scene reader's parser, built from Debian's source by tools/web-deps.
add_library(simdjson::simdjson STATIC IMPORTED)
set_target_properties(simdjson::simdjson PROPERTIES
  IMPORTED_LOCATION "${DINO_WEB_PREFIX}/lib/libsimdjson.a"
  INTERFACE_INCLUDE_DIRECTORIES "${DINO_WEB_PREFIX}/include")
# The dispatcher's queue, header-only like the ones above.
add_library(concurrentqueue INTERFACE)
target_include_directories(concurrentqueue SYSTEM INTERFACE "${DINO_WEB_PREFIX}/include")
# No threads in the browser (the code that would start one runs on the main
# thread); found only as the empty target the engine names.
find_package(Threads REQUIRED)

# What the browser platform links instead of libcurl and OpenSSL.
add_library(dino_web_platform INTERFACE)
# libmd's header sits in its own folder here: under the name Debian gives it.
target_include_directories(dino_web_platform SYSTEM INTERFACE "${DINO_WEB_PREFIX}/include"
  "${DINO_WEB_PREFIX}/include/md5")
target_link_libraries(dino_web_platform INTERFACE "${DINO_WEB_PREFIX}/lib/libmd5.a")
# Content signatures and digests, as on the desktop.
if(NOT EXISTS "${DINO_WEB_PREFIX}/lib/libsodium.a")
  message(FATAL_ERROR "No libsodium in ${DINO_WEB_PREFIX}: run tools/web-deps")
endif()
target_link_libraries(dino_web_platform INTERFACE "${DINO_WEB_PREFIX}/lib/libsodium.a")
target_link_options(dino_web_platform INTERFACE -sFETCH=1)

# The standard library here lacks a few C++20 pieces; the shims fill them in.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine
  "SHELL:-include ${CMAKE_SOURCE_DIR}/engine/engine/platform/web/compat/WebCompat.h")
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/engine/engine/platform/web/compat)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
