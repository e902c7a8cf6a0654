/*
 * Keeps the numbers still open in numeros and the one being asked for in numeroSorteado. In order,
 * each finished piece draws the next number at random; in free order it just removes its own.
 * OnFrame sets the markers from this state every frame, so changes to it need no other call.
 */
#include "game/ControllFinal.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace dino {

void ControllFinal::Fill() {
  for (int v = valorMin; v <= valorMax; ++v) numeros.push_back(v);
}

void ControllFinal::OnBeforeFirstFrame() {
  Fill();
  gerarNumerosAleatorios();
}

void ControllFinal::gerarNumerosAleatorios() {
  // With nothing left to draw, numeroSorteado keeps the last number.
  if (numeros.empty()) return;
  // The index is used as it comes, so the upper bound must be exclusive.
  int index = engine::Random::Range(0, static_cast<int>(numeros.size()));
  numeroSorteado = numeros[static_cast<size_t>(index)];
  numerosJaSorteados.push_back(numeroSorteado);
  numeros.erase(std::find(numeros.begin(), numeros.end(), numeroSorteado));
}

void ControllFinal::ResetGame() {
  numeros.clear();
  numerosJaSorteados.clear();
  Fill();
  gerarNumerosAleatorios();
}

void ControllFinal::StartWith(const std::vector<int>& placed) {
  numeros.clear();
  numerosJaSorteados.clear();
  Fill();
  // With 1 to 10 and placed {2, 5}, eight numbers stay open, still in ascending order.
  std::erase_if(numeros,
                [&](int n) { return std::find(placed.begin(), placed.end(), n) != placed.end(); });
  // 0 matches no marker, as they count from 1, so a round with every number placed shows none in
  // order.
  numeroSorteado = 0;
  if (!freeOrder) gerarNumerosAleatorios();
}

void ControllFinal::PieceDone(int number) {
  if (!freeOrder) {
    gerarNumerosAleatorios();
    return;
  }
  std::erase(numeros, number);
}

int ControllFinal::HintNumber() const {
  if (!freeOrder) return numeroSorteado;
  return numeros.empty() ? 0 : numeros.front();
}

void ControllFinal::OnFrame() {
  // Exactly ten markers; a shorter array just has fewer to switch.
  auto show = [this](std::vector<engine::Ref<engine::SceneObject>>& list, int k) {
    if (static_cast<size_t>(k) >= list.size()) return;
    engine::SceneObject* o = list[static_cast<size_t>(k)].Get();
    if (!o) return;
    if (!freeOrder)
      o->SetActive(k + 1 == numeroSorteado);
    else  // every open place, no number
      o->SetActive(&list == &pecasFinais &&
                   std::find(numeros.begin(), numeros.end(), k + 1) != numeros.end());
  };
  for (int k = 0; k < kMarkers; ++k) {
    show(pecasFinais, k);
    show(numerosFinais, k);
  }
}

}  // namespace dino
