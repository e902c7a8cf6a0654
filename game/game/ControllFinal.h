#pragma once
// Draws the round's target numbers in random order, without repetition, and
// shows only the place and number marker of the number drawn last. In free
// order (the big level) it draws nothing: every place still open shows, and
// no number marker.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace dino {

class ControllFinal : public engine::Component {
 public:
  // Markers shown per number: index k belongs to number k + 1.
  static constexpr int kMarkers = 10;

  std::vector<engine::Ref<engine::SceneObject>> pecasFinais;
  std::vector<engine::Ref<engine::SceneObject>> numerosFinais;
  int valorMin = 1;
  int valorMax = 10;
  int numeroSorteado = 0;
  std::vector<int> numerosJaSorteados;
  std::vector<int> numeros;
  // Set by the round for the big level.
  bool freeOrder = false;
  // In free order no glow shows but this place's, while a hint points at it (0: none).
  int hintedPlace = 0;

  void gerarNumerosAleatorios();
  void ResetGame();
  // A fresh round whose numbers `placed` are in place already: they are never
  // drawn (nor shown in free order). In order, the first open number is drawn.
  void StartWith(const std::vector<int>& placed);
  // The piece of place `number` has been in place its second: in order the
  // next number is drawn; in free order that place closes.
  void PieceDone(int number);
  // The place a hint shows: the marked one, or in free order the first open.
  int HintNumber() const;
  void OnBeforeFirstFrame() override;
  void OnFrame() override;

 private:
  void Fill();
};

}  // namespace dino
