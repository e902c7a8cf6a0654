#pragma once
// How many pieces of the round are in their place.
namespace dino {

class MainGameState;

int PlacedPieces(const MainGameState& game);

}  // namespace dino
