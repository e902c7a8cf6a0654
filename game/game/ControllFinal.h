#pragma once
// Draws the round's target numbers in random order, without repetition, and
// shows only the place and number marker of the number drawn last.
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

  void gerarNumerosAleatorios();
  void ResetGame();
  void OnBeforeFirstFrame() override;
  void OnFrame() override;

 private:
  void Fill();
};

}  // namespace dino
