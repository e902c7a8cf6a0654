#pragma once
// The browser's back button and the back gesture of phones do what the
// on-screen back does. The page keeps one history entry per screen level;
// this tells it each frame's level (start 0, selection 1, round 2, one more
// while the menu or the instructions are open) and takes back steps from it.
namespace engine {
class Runtime;
}

namespace dino {

class BrowserHistory {
 public:
  // Reports level changes to the page's Module.onScreenLevel from then on.
  static void Attach(engine::Runtime& runtime);
  // The level of what the child sees now.
  static int Level();
};

}  // namespace dino
