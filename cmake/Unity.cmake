# The sanitizer and fuzz presets build in batches of sources (CMAKE_UNITY_BUILD):
# the headers are read once a batch, not once a source. These sources define a
# file-local name that another of their target's also defines, so they build
# alone. A new clash shows as a redefinition in those presets: add it here.
if(NOT CMAKE_UNITY_BUILD)
  return()
endif()
set(_dino_unity_alone
  engine engine/engine/audio/AudioClip.cpp
  game game/game/DrawingLayout.cpp
  test_e2e tests/e2e/ContentTest.cpp
  test_engine_settings tests/engine/settings/StoredSettingsTest.cpp)
while(_dino_unity_alone)
  list(POP_FRONT _dino_unity_alone _target _source)
  if(TARGET ${_target})
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${_source} TARGET_DIRECTORY ${_target}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endwhile()
