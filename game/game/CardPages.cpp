/*
 * Lays out the drawing cards in a centred grid, and splits them into pages with two arrows once
 * they exceed one screen. Layout does the work: it collects the cards, chooses the grid, works out
 * the page limits, then shows and places what belongs to the current page. ShowPage and
 * ShowDrawing choose the page and go through Layout. The page size and page count are results of
 * the last Layout, so ShowDrawing runs it before using them.
 */
#include "game/CardPages.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"
#include "game/MainController.h"
#include "game/MoreDinosCard.h"
#include "game/SelectDinoButtonAction.h"

namespace dino {

namespace {

constexpr float kCardAspect = 450.f / 360.f;
constexpr float kCardFill = 0.9f;   // of its grid cell
constexpr float kArrowFill = 0.8f;  // of its strip
constexpr int kMaxColumns = 5;

SelectDinoButtonAction* SelectOf(engine::SceneObject* o) {
  return o ? o->GetComponent<SelectDinoButtonAction>() : nullptr;
}

// A tall container (a portrait screen) takes two columns, however many cards.
int Columns(glm::vec2 size, int cards) {
  // In landscape the cards aim at two rows: 7 cards give 4 columns. The limits take over at the
  // ends, so 4 cards still get 3 columns, and 12 get 5 columns and a third row.
  return size.y > size.x ? 2 : std::clamp((cards + 1) / 2, 3, kMaxColumns);
}

void Place(engine::SceneObject& o, glm::vec2 pos, glm::vec2 size) {
  auto* rt = o.GetComponent<engine::RectTransform>();
  if (!rt) return;
  // Anchors and pivot all at the centre make the position an offset from the parent's middle,
  // which the grid arithmetic in Layout relies on.
  rt->SetAnchorMin({0.5f, 0.5f});
  rt->SetAnchorMax({0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
}

}  // namespace

// Inactive cards are included on purpose: Layout switches off the cards of other pages, and they
// must still be counted and found again.
std::vector<engine::SceneObject*> CardPages::Drawings() const {
  std::vector<engine::SceneObject*> order;
  for (engine::SceneObject* card : Owner().Children())
    if (SelectOf(card)) order.push_back(card);
  std::sort(order.begin(), order.end(), [](engine::SceneObject* a, engine::SceneObject* b) {
    return SelectOf(a)->desenhoIndex < SelectOf(b)->desenhoIndex;
  });
  return order;
}

// Unlike the drawings, this card counts only while it is active itself; a hidden one takes no
// cell.
engine::SceneObject* CardPages::MoreCard() const {
  for (engine::SceneObject* card : Owner().Children())
    if (card->GetComponent<MoreDinosCard>() && card->ActiveSelf()) return card;
  return nullptr;
}

void CardPages::Layout() {
  auto* area = Owner().GetComponent<engine::RectTransform>();
  if (!area) return;
  std::vector<engine::SceneObject*> drawings = Drawings();
  engine::SceneObject* more = MoreCard();
  const int n = static_cast<int>(drawings.size()) + (more ? 1 : 0);
  const glm::vec2 size = area->Rect().Size();
  const bool portrait = size.y > size.x;

  // Largest card of the fixed shape within 90% of a cell: a 300 by 200 cell allows 270 by 180,
  // which is too wide, so the card becomes 225 by 180.
  auto fit = [](glm::vec2 cell) {
    glm::vec2 card = cell * kCardFill;
    return card.x / card.y > kCardAspect ? glm::vec2(card.y * kCardAspect, card.y)
                                         : glm::vec2(card.x, card.x / kCardAspect);
  };
  int columns = Columns(size, n);
  // Division rounded up: 7 cards in 4 columns need 2 rows.
  int rows = (n + columns - 1) / columns;
  const bool paged = n > kOneScreen;
  glm::vec2 cell(size.x / static_cast<float>(columns), size.y / static_cast<float>(rows));
  glm::vec2 card = fit(cell);
  glm::vec2 gridCentre(0.f);
  // Past one screen: the cards of the packaged drawings' grid, as many as
  // fit beside the arrows' room (left and right, or below).
  float strip = 0.f;
  if (paged) {
    const int normalColumns = Columns(size, kNormalCards);
    const int normalRows = (kNormalCards + normalColumns - 1) / normalColumns;
    // The card size comes from the grid for kNormalCards, not from the real number, so cards do
    // not shrink as more are added.
    card =
        fit({size.x / static_cast<float>(normalColumns), size.y / static_cast<float>(normalRows)});
    // The cell shrinks to the card's own shape, which removes spare space and lets more columns or
    // rows fit.
    cell = card / kCardFill;
    // A strip this wide gives an arrow of at least kMinArrow after kArrowFill is applied, unless
    // the other side of the area limits it.
    const float room = kMinArrow / kArrowFill;
    if (portrait) {
      columns = std::max(1, static_cast<int>(size.x / cell.x));
      rows = std::max(1, static_cast<int>((size.y - room) / cell.y));
      strip = size.y - static_cast<float>(rows) * cell.y;
      // The strip lies below the grid, so the grid moves up by half of it.
      gridCentre.y = strip / 2.f;
    } else {
      // The arrows may stand in the screen's margins beside the container.
      auto* parent = Owner().GetTransform().Parent();
      auto* outer = parent ? parent->Owner().GetComponent<engine::RectTransform>() : nullptr;
      const float width = outer ? std::max(outer->Rect().Size().x, size.x) : size.x;
      // Two limits apply: the columns must fit the container itself, and must leave an arrow's
      // room on both sides of the wider width. At least one column remains in a tiny area.
      columns = std::max(1, std::min(static_cast<int>(size.x / cell.x),
                                     static_cast<int>((width - 2.f * room) / cell.x)));
      rows = std::max(1, static_cast<int>(size.y / cell.y));
      strip = (width - static_cast<float>(columns) * cell.x) / 2.f;
    }
  }

  const int slots = columns * rows;
  // The extra card takes one cell of every page, so 8 cells leave 7 for drawings; 20 drawings then
  // make 3 pages. Zero marks the layout without pages.
  perPage_ = paged ? std::max(1, slots - (more ? 1 : 0)) : 0;
  const int count = static_cast<int>(drawings.size());
  pages_ = paged ? (count + perPage_ - 1) / perPage_ : 1;
  // A change of screen shape or of the number of cards can leave the old page past the end.
  page_ = std::clamp(page_, 0, pages_ - 1);
  const int first = paged ? page_ * perPage_ : 0;
  const int last = paged ? std::min(count, first + perPage_) : count;

  auto cellCentre = [&](int k) {
    const float col = static_cast<float>(k % columns), row = static_cast<float>(k / columns);
    // Offsets count from the middle of the grid, with rows going down. In 4 columns and 2 rows,
    // cell 5 is column 1, row 1, so it sits half a cell left and half a cell below the centre.
    return gridCentre + glm::vec2((col - static_cast<float>(columns - 1) / 2.f) * cell.x,
                                  (static_cast<float>(rows - 1) / 2.f - row) * cell.y);
  };
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* o = drawings[static_cast<size_t>(i)];
    const bool shown = i >= first && i < last;
    // Touches the active state only when it differs, so cards that stay visible are not switched
    // again.
    if (o->ActiveSelf() != shown) o->SetActive(shown);
    if (shown) Place(*o, cellCentre(i - first), card);
  }
  // Last on a screen of its own, or in the last cell of every page.
  if (more) Place(*more, cellCentre(paged ? slots - 1 : count), card);

  // An arrow is square and limited by its strip and by the other direction: half the width in
  // portrait, where two share the strip, or the height in landscape.
  const float side =
      (portrait ? std::min(strip, size.x / 2.f) : std::min(strip, size.y)) * kArrowFill;
  const glm::vec2 arrow(side, side);
  const float arrowY = portrait ? -size.y / 2.f + strip / 2.f : 0.f;
  // In portrait the arrows stand at a quarter of the width on either side of the middle; in
  // landscape each is centred in the strip beside the grid.
  const float arrowX =
      portrait ? size.x / 4.f : static_cast<float>(columns) * cell.x / 2.f + strip / 2.f;
  auto placeArrow = [&](engine::Button* b, bool shown, float x) {
    if (!b) return;
    b->Owner().SetActive(shown);
    Place(b->Owner(), {x, arrowY}, arrow);
    if (engine::SceneObject* icon = b->Owner().Find("Icon"))
      Place(*icon, {0.f, 0.f}, arrow * kArrowFill);
  };
  // The first page has no previous arrow and the last no next one; without pages both are hidden.
  placeArrow(previousButton.Get(), paged && page_ > 0, -arrowX);
  placeArrow(nextButton.Get(), paged && page_ < pages_ - 1, arrowX);
}

void CardPages::ShowPage(int page) {
  page_ = std::clamp(page, 0, pages_ - 1);
  Layout();
}

// Turns a drawing's index into the page that holds it: position 9 with 7 to a page is page 1,
// counted from 0. An unknown index keeps the current page.
void CardPages::ShowDrawing(int desenhoIndex) {
  std::vector<engine::SceneObject*> drawings = Drawings();
  Layout();  // the page size of the screen's shape now
  // perPage_ is 0 when everything fits on one screen; the test for it prevents a division by zero.
  for (size_t i = 0; i < drawings.size(); ++i)
    if (SelectOf(drawings[i])->desenhoIndex == desenhoIndex && perPage_ > 0)
      ShowPage(static_cast<int>(i) / perPage_);
}

void CardPages::OnEnable() {
  if (engine::Button* b = previousButton.Get()) b->onClick.Add(this, &CardPages::PreviousPage);
  if (engine::Button* b = nextButton.Get()) b->onClick.Add(this, &CardPages::NextPage);
  MainController* controller = MainController::Instance();
  // Opens on the page of the drawing last chosen, and lays the cards out even when there is no
  // controller.
  ShowDrawing(controller ? controller->desenhoIndex : 0);
}

void CardPages::OnDisable() {
  if (engine::Button* b = previousButton.Get()) b->onClick.Remove(this, &CardPages::PreviousPage);
  if (engine::Button* b = nextButton.Get()) b->onClick.Remove(this, &CardPages::NextPage);
}

}  // namespace dino
