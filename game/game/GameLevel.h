#pragma once
// The three sizes of a round. Little: seven pieces start in place, a drop
// near the place counts and a wrong one glides home quietly. Middle: the
// whole round, one marked place at a time. Big: free order, no marks, every
// place only an outline.
#include <optional>
#include <string>

namespace dino {

enum class GameLevel { Little = 0, Middle = 1, Big = 2 };

inline constexpr GameLevel kLevels[] = {GameLevel::Little, GameLevel::Middle, GameLevel::Big};

// "little", "middle", "big".
const char* LevelName(GameLevel level);
std::optional<GameLevel> LevelNamed(const std::string& name);

}  // namespace dino
