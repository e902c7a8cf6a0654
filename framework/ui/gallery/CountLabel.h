#pragma once
// Shows a TapCounter's number, live, in the text on its own object: prefix
// then the number. Listens from enable to disable.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/PropertyChangedEventArgs.h"
#include "ui/gallery/TapCounter.h"

namespace dino {

class CountLabel : public engine::Component {
 public:
  engine::Ref<TapCounter> counter;
  std::string prefix;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed(engine::Object* sender, const PropertyChangedEventArgs& args);
  void Show(int count);
  // The counter listened to, so disable leaves the same one.
  engine::Ref<TapCounter> listened_;
};

}  // namespace dino
