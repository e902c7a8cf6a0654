/*
 * Lets one loose piece be picked, carried between open places and dropped without a finger held on
 * it. Pick stores the piece, Step and CarryTo move it, and Drop, DropAt or PutBack end the pick.
 * The shared state is picked_ and stop_, where stop_ is an index into the list OpenPlaces builds
 * afresh at each call, so it has meaning only against the current list. OnFrame gives up a pick
 * whose piece or round is no longer in play.
 */
#include "game/RoundPicker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/RectTransform.h"
#include "game/ComparePosition.h"
#include "game/ControllFinal.h"
#include "game/FocusRing.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/PecaControll.h"

namespace dino {

namespace {
glm::vec2 CentreOf(const engine::SceneObject& o) {
  if (auto* rt = o.GetComponent<engine::RectTransform>()) {
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre wherever the pivot
    // sits: (0, 0) and (4, 2) give (2, 1).
    auto c = rt->WorldCorners();
    return (glm::vec2(c[0]) + glm::vec2(c[2])) / 2.f;
  }
  return glm::vec2(o.GetTransform().Position());
}

float HeightOf(const engine::SceneObject& o) {
  if (auto* rt = o.GetComponent<engine::RectTransform>()) {
    auto c = rt->WorldCorners();
    return std::abs(c[2].y - c[0].y);
  }
  return 0.f;
}

// Rows from the top, left to right; centres within half a row share it.
template <class T, class Of, class At>
void ReadingOrder(std::vector<T>& items, Of objectOf, At centreOf) {
  // The tolerance is half the tallest item's height: with a tallest item of 100, centres up to 50
  // apart in y are ordered by x. Items without a rect add nothing to it.
  float row = 0.f;
  for (const T& t : items) row = std::max(row, HeightOf(*objectOf(t)) / 2.f);
  std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
    glm::vec2 pa = centreOf(a), pb = centreOf(b);
    if (std::abs(pa.y - pb.y) > row) return pa.y > pb.y;
    return pa.x < pb.x;
  });
}

bool Loose(const engine::Ref<engine::SceneObject>& o) {
  if (!o || !o->ActiveInHierarchy()) return false;
  auto* peca = o->GetComponent<PecaControll>();
  return peca && !peca->estaNoLugar;
}
}  // namespace

RoundPicker* RoundPicker::Of(engine::Runtime* runtime) {
  return runtime ? runtime->FindFirst<RoundPicker>() : nullptr;
}

MainGameState* RoundPicker::Round() {
  MainController* main = MainController::Instance();
  StateMachine* machine = main ? main->mainStates.Get() : nullptr;
  // Null in any state but the round, which callers take as nothing to pick or place.
  return machine ? dynamic_cast<MainGameState*>(machine->CurrentState()) : nullptr;
}

PecaControll* RoundPicker::Picked() const { return picked_.Get(); }

std::vector<PecaControll*> RoundPicker::LoosePieces() const {
  std::vector<PecaControll*> out;
  MainGameState* round = Round();
  if (!round) return out;
  for (auto& p : round->pecas)
    if (Loose(p)) out.push_back(p->GetComponent<PecaControll>());
  // By their homes, not where they are: a piece flying home from a wrong drop
  // keeps its turn, so the next one is still the next.
  ReadingOrder(
      out, [](PecaControll* p) { return &p->Owner(); },
      [](PecaControll* p) {
        // The offset from the present position to home, added to the present centre, gives the
        // centre the piece has at home. At x 7 with home 2 and centre 7.5, the offset is -5 and
        // the result 2.5.
        const glm::vec3 away = p->posIni - p->GetTransform().Position();
        return CentreOf(p->Owner()) + glm::vec2(away);
      });
  return out;
}

std::vector<engine::SceneObject*> RoundPicker::OpenPlaces() const {
  std::vector<engine::SceneObject*> out;
  MainGameState* round = Round();
  if (!round) return out;
  ControllFinal* drawer = round->controllFinal.Get();
  // numeroSorteado counts from 1, so 3 marks index 2; 0 or a missing drawer gives a negative
  // index, meaning no mark.
  const int marked = drawer ? drawer->numeroSorteado - 1 : -1;
  const size_t n = std::min(round->pecas.size(), round->pecasFinais.size());
  for (size_t k = 0; k < n; ++k)
    if (static_cast<int>(k) != marked && Loose(round->pecas[k]) && round->pecasFinais[k])
      out.push_back(round->pecasFinais[k].Get());
  ReadingOrder(
      out, [](engine::SceneObject* o) { return o; },
      [](engine::SceneObject* o) { return CentreOf(*o); });
  // The marked place was kept out of the sort and goes in front here, provided its piece is still
  // loose. This makes index 0 the first stop of a carry.
  if (marked >= 0 && static_cast<size_t>(marked) < n && Loose(round->pecas[marked]) &&
      round->pecasFinais[marked])
    out.insert(out.begin(), round->pecasFinais[marked].Get());
  return out;
}

engine::SceneObject* RoundPicker::CarriedPlace() const {
  if (!Carried()) return nullptr;
  auto places = OpenPlaces();
  // The list may have shrunk since stop_ was set, so an index past its end counts as no place.
  return static_cast<size_t>(stop_) < places.size() ? places[stop_] : nullptr;
}

bool RoundPicker::Pick(PecaControll& piece, bool carry) {
  // The refusals come before any change, so a failed pick leaves an earlier one in force.
  if (!Round() || piece.estaNoLugar || !piece.Owner().ActiveInHierarchy()) return false;
  auto* es = engine::EventSystem::Of(GetRuntime());
  if (es && es->IsHeldByAny(piece.GetComponent<engine::HitArea>())) return false;
  // Must run before picked_ is overwritten, since PutBack acts on the stored piece. Picking the
  // same piece again does not send it home.
  if (Picked() && Picked() != &piece) PutBack();
  picked_ = &piece;
  if (engine::Runtime* rt = GetRuntime()) pickedFrame_ = rt->FrameCount();
  piece.estasegurando = true;
  // Starting from home makes Step(+1) land on index 0; with no open place the piece stays where it
  // is.
  stop_ = -1;
  if (carry) Step(+1);
  if (FocusRing* ring = FocusRing::Of(GetRuntime())) ring->Show(&piece.Owner());
  return true;
}

void RoundPicker::CarryTo(glm::vec2 worldCentre) {
  PecaControll* piece = Picked();
  if (!piece) return;
  engine::Transform& t = piece->GetTransform();
  // A flight home still running would go on moving the piece after it was placed here.
  engine::Tweens::Kill(t);
  // Moves by the difference of centres, because the position is the pivot and need not be the
  // centre; z is kept.
  const glm::vec2 delta = worldCentre - CentreOf(piece->Owner());
  t.SetPosition(t.Position() + glm::vec3(delta, 0.f));
}

void RoundPicker::Step(int direction, bool viaHome) {
  PecaControll* piece = Picked();
  if (!piece) return;
  auto places = OpenPlaces();
  const int home = static_cast<int>(places.size());
  if (home == 0) return;
  // Home is numbered one past the last place, and a stop_ outside the list is treated as home.
  const int at = stop_ < 0 || stop_ >= home ? home : stop_;
  int next;
  // With three places home is 3: going on from 2 gives (2 + 1 + 4) % 4 = 3, home, and back from 0
  // gives 3 too. Without viaHome, going on from 2 gives (2 + 1 + 3) % 3 = 0. The added length
  // keeps the sum from going negative at direction -1.
  if (viaHome)
    next = (at + direction + home + 1) % (home + 1);
  else if (at == home)
    next = direction > 0 ? 0 : home - 1;
  else
    next = (at + direction + home) % home;
  if (next == home) {
    stop_ = -1;
    engine::Tweens::Kill(piece->GetTransform());
    piece->GetTransform().SetPosition(piece->posIni);
  } else {
    stop_ = next;
    CarryTo(CentreOf(*places[static_cast<size_t>(next)]));
  }
}

void RoundPicker::Drop() {
  PecaControll* piece = Picked();
  if (!piece) return;
  // Looked up before the pick is cleared, since CarriedPlace needs both picked_ and stop_.
  engine::SceneObject* place = CarriedPlace();
  if (!place) {
    PutBack();
    return;
  }
  // The pick ends before DropOn runs, so anything that asks the picker during the drop finds no
  // picked piece.
  picked_ = nullptr;
  stop_ = -1;
  piece->DropOn(place->GetComponent<ComparePosition>());
  if (FocusRing* ring = FocusRing::Of(GetRuntime())) ring->Hide();
}

void RoundPicker::DropAt(ComparePosition* place, glm::vec2 screenPoint) {
  PecaControll* piece = Picked();
  if (!piece) return;
  if (place) {
    CarryTo(CentreOf(place->Owner()));
  } else if (engine::Camera* camera = engine::Camera::Main(GetRuntime())) {
    // The screen point is projected at the drag distance; without a main camera the piece is
    // dropped where it stands.
    glm::vec3 w = camera->ScreenToWorld(glm::vec3(screenPoint, PecaControll::kDragDistance));
    CarryTo(glm::vec2(w));
  }
  picked_ = nullptr;
  stop_ = -1;
  piece->DropOn(place);
  if (FocusRing* ring = FocusRing::Of(GetRuntime())) ring->Hide();
}

// Leaves the focus ring alone: Pick moves it to the new piece afterwards, and TapPiece hides it.
bool RoundPicker::PutBack() {
  PecaControll* piece = Picked();
  if (!piece) return false;
  picked_ = nullptr;
  stop_ = -1;
  piece->estasegurando = false;
  engine::Tweens::Kill(piece->GetTransform());
  engine::Tweens::Move(piece->GetTransform(), piece->posIni, 0.15f, false);
  return true;
}

void RoundPicker::TapPiece(PecaControll& piece) {
  if (Picked() == &piece) {
    PutBack();
    if (FocusRing* ring = FocusRing::Of(GetRuntime())) ring->Hide();
    return;
  }
  Pick(piece, false);
}

bool RoundPicker::PickedThisFrame() const {
  engine::Runtime* rt = GetRuntime();
  // pickedFrame_ outlives the pick, so a piece must still be picked for the frame to count.
  return Picked() && rt && pickedFrame_ == rt->FrameCount();
}

// Unlike PutBack, this leaves estasegurando and the piece's movement untouched.
void RoundPicker::Forget() {
  picked_ = nullptr;
  stop_ = -1;
}

void RoundPicker::OnFrame() {
  PecaControll* piece = Picked();
  if (!piece) return;
  if (!Round() || piece->estaNoLugar || !piece->Owner().ActiveInHierarchy()) {
    Forget();
    if (FocusRing* ring = FocusRing::Of(GetRuntime())) ring->Hide();
  }
}

}  // namespace dino
