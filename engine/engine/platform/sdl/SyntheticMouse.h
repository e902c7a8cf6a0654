#pragma once
// Pushes mouse events into SDL's queue as a person's mouse would make them,
// for tools and tests that play the real backend. Positions are pixels from
// the lower-left, like the rest of the host.
#include <glm/glm.hpp>

namespace engine {

class SyntheticMouse {
 public:
  explicit SyntheticMouse(int screenHeight) : height_(screenHeight) {}
  void Move(glm::vec2 lowerLeft);
  void Down(glm::vec2 lowerLeft);
  void Up(glm::vec2 lowerLeft);

 private:
  void Button(glm::vec2 lowerLeft, bool down);
  int height_;
  bool held_ = false;
};

}  // namespace engine
