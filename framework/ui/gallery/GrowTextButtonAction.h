#pragma once
// Adds the next of `words` to a text on each click, starting over with the
// first word after the last, and has the auto sizer above the text measure
// the panel around it again.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "ui/CustomButtonAction.h"

namespace engine {
class Text;
}

namespace dino {

class GrowTextButtonAction : public CustomButtonAction {
 public:
  engine::Ref<engine::Text> text;
  std::vector<std::string> words;

  void Execute() override;

 private:
  size_t shown_ = 1;  // the scene shows the first word
};

}  // namespace dino
