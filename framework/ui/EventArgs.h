#pragma once
// The empty arguments record of events that carry nothing but their sender.
namespace dino {

struct EventArgs {
  virtual ~EventArgs() = default;
  static const EventArgs& Empty() {
    static const EventArgs empty;
    return empty;
  }
};

}  // namespace dino
