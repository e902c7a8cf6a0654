#pragma once
// Lays the selection cards out in a grid over their container (this
// component's object), by drawing index, the "more dinosaurs" card last.
// Cards never get smaller than with the packaged drawings: past one screen
// the grid pages, with big pictured arrows beside it (landscape) or below it
// (portrait), and the "more dinosaurs" card in the last cell of every page.
// Coming back to the screen shows the page of the drawing last played.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace dino {

class CardPages : public engine::Component {
 public:
  // The packaged drawings: a page's cards keep their size.
  static constexpr int kNormalCards = 6;
  // Up to this many cards (with the "more dinosaurs" one) share one screen.
  static constexpr int kOneScreen = 8;
  // The arrows' side, in canvas units: bigger than any finger.
  static constexpr float kMinArrow = 160.f;

  engine::Ref<engine::Button> previousButton;
  engine::Ref<engine::Button> nextButton;

  void Layout();
  int Page() const { return page_; }
  int Pages() const { return pages_; }
  void ShowPage(int page);
  void NextPage() { ShowPage(page_ + 1); }
  void PreviousPage() { ShowPage(page_ - 1); }
  // The page holding that drawing's card; no such card: the page stays.
  void ShowDrawing(int desenhoIndex);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::SceneObject*> Drawings() const;
  engine::SceneObject* MoreCard() const;

  int page_ = 0;
  int pages_ = 1;
  int perPage_ = 0;  // drawing cards a page; 0: one page holds them all
};

}  // namespace dino
