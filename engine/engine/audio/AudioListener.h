#pragma once
// The global listener of the running runtime: its volume scales every sound,
// 0 silences all of them at once (effects and music alike). Process-wide by
// nature: there is one listener, set by code that belongs to no scene (stored
// settings at start-up) as well as by components.
namespace engine {

class AudioListener {
 public:
  static float Volume();
  // Clamped to 0..1; applies to what is playing too.
  static void SetVolume(float volume);
};

}  // namespace engine
