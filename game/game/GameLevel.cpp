/*
 * Turns levels into names and back; LevelNamed compares with LevelName's own results, so both
 * directions share one spelling, and an unknown name gives nullopt.
 */
#include "game/GameLevel.h"

namespace dino {

const char* LevelName(GameLevel level) {
  switch (level) {
    case GameLevel::Little:
      return "little";
    case GameLevel::Big:
      return "big";
    case GameLevel::Middle:
      break;
  }
  return "middle";
}

std::optional<GameLevel> LevelNamed(const std::string& name) {
  for (GameLevel l : kLevels)
    if (name == LevelName(l)) return l;
  return std::nullopt;
}

}  // namespace dino
