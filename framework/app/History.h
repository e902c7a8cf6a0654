#pragma once
// The navigation history: a last-in-first-out stack of untyped values (in
// practice the build indexes of the scenes left). Main thread only.
#include <any>
#include <cstddef>
#include <vector>

#include "app/Singleton.h"

namespace dino {

class History : public Singleton<History> {
 public:
  void Push(std::any value);
  // The top value, removed; an empty value when the stack is empty.
  std::any Back();
  // The top value, kept; an empty value when the stack is empty.
  std::any Peek() const;
  void Clear();
  size_t Count() const { return stack.size(); }

 private:
  std::vector<std::any> stack;
};

}  // namespace dino
