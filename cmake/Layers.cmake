# Each layer globs its own sources so new files need no CMake edits.
function(dino_glob_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()


# Tests of one folder (not its subfolders) as one executable, linked to `layer`.
# Tests on the real clock (realtime/) run alone, so no other test takes the
# machine's time from their frames.
function(dino_add_test_dir_flat dir layer)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  string(REPLACE "/" "_" name "${dir}")
  set(exe test_${name})
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE ${layer} dino_test_support GTest::gmock dino_warnings)
  set(serial FALSE)
  if(dir STREQUAL "realtime" OR dir STREQUAL "window")
    set(serial TRUE)
  endif()
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}."
    PROPERTIES RUN_SERIAL ${serial} ENVIRONMENT "SDL_VIDEODRIVER=offscreen\\;SDL_AUDIODRIVER=dummy")
endfunction()
