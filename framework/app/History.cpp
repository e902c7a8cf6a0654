/*
 * Moves values on and off the end of a vector, whereas Peek copies the top so that the stack keeps
 * it.
 */
#include "app/History.h"

namespace dino {

void History::Push(std::any value) { stack.push_back(std::move(value)); }

std::any History::Back() {
  if (stack.empty()) return {};
  std::any top = std::move(stack.back());
  stack.pop_back();
  return top;
}

std::any History::Peek() const {
  if (stack.empty()) return {};
  return stack.back();
}

void History::Clear() { stack.clear(); }

}  // namespace dino
