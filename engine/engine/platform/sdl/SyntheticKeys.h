#pragma once
// Pushes key presses into SDL's queue as a keyboard (or a switch interface,
// which presents itself as a key) would make them, for tools and tests that
// play the real backend.
namespace engine {

class SyntheticKeys {
 public:
  // A press and release of the key SDL names `name` ("Space", "Return", "Tab").
  static void Press(const char* name);
};

}  // namespace engine
