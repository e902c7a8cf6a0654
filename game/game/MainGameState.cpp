/*
 * Runs one round: Enter lays out the drawing, records where the pieces start and prepares the
 * level; TestaFinal counts the placed pieces and, when all are in, leads through the celebration
 * to the panel; RestartGame puts everything back. Entry i of pecas, pecasFinais and initPositions
 * belongs together: a piece, its place and its start. entered_ tells RestartGame whether to begin
 * the level again or, on the way out, to leave it.
 */
#include "game/MainGameState.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/AudioControll.h"
#include "game/ComparePosition.h"
#include "game/ControllFinal.h"
#include "game/DrawingLayout.h"
#include "game/GrownUpSettings.h"
#include "game/MainController.h"
#include "game/PecaControll.h"

namespace dino {

namespace {
// Stored as given; drawing clamps them to opaque and transparent white.
constexpr engine::Color kPieceReset{255.f, 255.f, 255.f, 255.f};
constexpr engine::Color kPlaceReset{255.f, 255.f, 255.f, 0.f};

engine::Image* ImageOf(const engine::Ref<engine::SceneObject>& o) {
  return o ? o->GetComponent<engine::Image>() : nullptr;
}
}  // namespace

void MainGameState::Enter() {
  level = GrownUpSettings::Level();
  if (DrawingLayout* layout = drawingLayout.Get()) {
    MainController* main = MainController::Instance();
    try {
      layout->Apply(*this, main ? main->desenhoIndex : layout->defaultDesenho);
    } catch (const std::exception& e) {
      // A failed layout is logged and not passed on, so the screen is still entered.
      engine::Log::Error(std::string("MainGameState: drawing not laid out: ") + e.what());
    }
  }
  MainBaseState::Enter();
  if (floatingMenu) floatingMenu->SetActive(true);
  // Recorded after Apply, so that the starts are those of the drawing just laid out. A missing
  // piece records zero, which keeps the later ones at their own index.
  initPositions.clear();
  // Always ten entries, index-aligned with pecas.
  for (int i = 0; i < kPieces; ++i) {
    auto k = static_cast<size_t>(i);
    engine::SceneObject* p = k < pecas.size() ? pecas[k].Get() : nullptr;
    initPositions.push_back(p ? p->GetTransform().Position() : glm::vec3(0.f));
  }
  entered_ = true;
  StartLevel();
}

// Middle leaves all the pieces loose, Big adds free order and hides the glows, and Little puts
// random pieces in place until kLittleLoose remain.
void MainGameState::StartLevel() {
  ControllFinal* drawer = controllFinal.Get();
  if (drawer) drawer->freeOrder = level == GameLevel::Big;
  // At the big level a place shows only its outline: no glowing silhouette.
  if (DrawingLayout* layout = drawingLayout.Get())
    for (auto& glow : layout->glows)
      if (glow) glow->Owner().SetActive(level != GameLevel::Big);
  std::vector<int> placed;
  if (level == GameLevel::Little) {
    std::vector<int> all;
    for (int i = 0; i < kPieces && static_cast<size_t>(i) < pecas.size(); ++i) all.push_back(i);
    // Each index drawn leaves `all`, so no piece is placed twice. With ten pieces the loop runs
    // ten minus kLittleLoose times.
    while (static_cast<int>(all.size()) > kLittleLoose) {
      auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(all.size())));
      int i = all[pick];
      all.erase(all.begin() + static_cast<std::ptrdiff_t>(pick));
      engine::SceneObject* piece = pecas[static_cast<size_t>(i)].Get();
      PecaControll* peca = piece ? piece->GetComponent<PecaControll>() : nullptr;
      if (!peca) continue;
      // As a piece whose second in place is over: gone, its picture filled in.
      peca->estaNoLugar = true;
      peca->timer = PecaControll::kPlacedSeconds;
      piece->SetActive(false);
      // StartWith gets numbers counted from 1: index 0 goes in as 1.
      placed.push_back(i + 1);
    }
  }
  if (drawer && level != GameLevel::Middle) drawer->StartWith(placed);
}

// A pointer over the place lands at every level. Beyond that, Little accepts a finger near the
// place's centre and Big one inside its rectangle on the screen, while Middle accepts nothing
// more.
bool MainGameState::Lands(engine::SceneObject& place, glm::vec2 finger, int pointerId) const {
  if (auto* hover = place.GetComponent<ComparePosition>(); hover && hover->IsOver(pointerId))
    return true;
  if (level == GameLevel::Middle || !place.ActiveInHierarchy()) return false;
  engine::Camera* camera = engine::Camera::Main(GetRuntime());
  auto* rt = place.GetComponent<engine::RectTransform>();
  engine::Runtime* runtime = GetRuntime();
  if (!camera || !rt || !runtime) return false;
  glm::vec2 screen(runtime->ScreenSize());
  if (level == GameLevel::Little) {
    glm::vec2 centre(camera->WorldToScreen(place.GetTransform().Position()));
    // The reach is a share of the shorter side: a 1920 by 1080 screen measures by 1080 whichever
    // way it is turned.
    return glm::distance(centre, finger) <= kLittleReach * std::min(screen.x, screen.y);
  }
  auto corners = rt->WorldCorners();
  glm::vec2 a(camera->WorldToScreen(corners[0])), b(camera->WorldToScreen(corners[2]));
  // Puts the opposite corners in order: (300, 200) and (100, 400) give lo (100, 200) and hi (300,
  // 400). A finger right on the edge is inside.
  glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return finger.x >= lo.x && finger.y >= lo.y && finger.x <= hi.x && finger.y <= hi.y;
}

void MainGameState::Exit() {
  // Cleared before RestartGame runs below, which would otherwise start a level on the way out.
  entered_ = false;
  StopAllRoutines();
  // Tweens end before RestartGame sets the positions; one still running could move a piece after
  // its reset.
  engine::Tweens::KillAll(false);
  if (floatingMenu) floatingMenu->SetActive(false);
  MainBaseState::Exit();
  RestartGame();
}

void MainGameState::RestartGame() {
  // This cuts off a FinishedMoment still under way, which then never reaches its own
  // EndCelebration; the call below puts the picture back in its stead.
  StopAllRoutines();
  EndCelebration();
  if (MainController* main = MainController::Instance())
    if (FloatingMenuController* menu = main->floatingMenu.Get()) menu->ToggleMenu(false, false);

  for (size_t i = 0; i < pecas.size(); ++i) {
    engine::SceneObject* piece = pecas[i].Get();
    if (!piece) continue;
    engine::SceneObject* place = i < pecasFinais.size() ? pecasFinais[i].Get() : nullptr;
    PecaControll* peca = piece->GetComponent<PecaControll>();
    if (peca) {
      peca->estaNoLugar = false;
      peca->LetGo();
    }
    if (engine::Image* img = ImageOf(pecas[i])) img->SetColor(kPieceReset);
    if (place)
      if (engine::Image* img = place->GetComponent<engine::Image>()) img->SetColor(kPlaceReset);
    if (peca) {
      peca->timer = 0.f;
      // Holds when no start was recorded yet; otherwise UpdatePecas below sets the position again
      // from initPositions.
      piece->GetTransform().SetPosition(peca->posIni);
    }
    piece->SetActive(true);
    if (place) {
      place->SetActive(false);
      if (ComparePosition* cmp = place->GetComponent<ComparePosition>()) cmp->position = false;
    }
  }
  // Comes before StartLevel, which hands the drawer the pieces already placed for the new round.
  if (ControllFinal* drawer = controllFinal.Get()) drawer->ResetGame();
  UpdatePecas();
  if (engine::SceneObject* panel = Parabens.Get()) {
    engine::Tweens::Scale(panel->GetTransform(), 0.f, 0.1f);
    panel->SetActive(false);
  }
  if (engine::SceneObject* dim = panelDim.Get()) dim->SetActive(false);
  // The restart button: the same level again.
  if (entered_) StartLevel();
}

void MainGameState::UpdatePecas() {
  // Only pieces with a recorded start place: a reset before any Enter keeps
  // the pieces where they are.
  for (size_t i = 0; i < pecas.size() && i < initPositions.size(); ++i) {
    engine::SceneObject* piece = pecas[i].Get();
    if (!piece) continue;
    piece->SetActive(true);
    piece->GetTransform().SetPosition(initPositions[i]);
    if (PecaControll* peca = piece->GetComponent<PecaControll>()) peca->posIni = initPositions[i];
  }
}

// Changes the recorded start too, so a later restart sends the piece to the new home and not to
// the one Enter recorded. A piece without PecaControll is simply moved there.
void MainGameState::SetHome(size_t i, glm::vec3 home) {
  if (i < initPositions.size()) initPositions[i] = home;
  engine::SceneObject* piece = i < pecas.size() ? pecas[i].Get() : nullptr;
  if (PecaControll* peca = piece ? piece->GetComponent<PecaControll>() : nullptr)
    peca->MoveHome(home);
  else if (piece)
    piece->GetTransform().SetPosition(home);
}

void MainGameState::TestaFinal() {
  int placed = 0;
  for (auto& p : pecas)
    if (p)
      if (PecaControll* peca = p->GetComponent<PecaControll>(); peca && peca->estaNoLugar) ++placed;
  // Pieces that StartLevel put in place at the little level count as well, since they carry
  // estaNoLugar.
  if (placed != kPieces) return;
  // After a frame of kSilentFrame or longer the cheer is skipped, but the panel still comes.
  if (engine::Time::DeltaTime() < kSilentFrame)
    if (AudioControll* audio = audiocrontroll.Get()) audio->SomParabens();
  if (finishedMoment <= 0.f) {
    ShowPanel();
  } else if (!celebrating_) {
    // Set before the routine starts, so another call while it runs does not start a second one.
    celebrating_ = true;
    StartRoutine(FinishedMoment());
  }
}

void MainGameState::ShowPanel() {
  if (engine::SceneObject* dim = panelDim.Get()) dim->SetActive(true);
  if (engine::SceneObject* panel = Parabens.Get()) {
    engine::Tweens::Scale(panel->GetTransform(), 1.f, 0.4f);
    panel->SetActive(true);
  }
}

engine::Routine MainGameState::FinishedMoment() {
  // Without a picture the loop still runs out its time, so the panel comes just as late.
  engine::Transform* t = celebrate ? &celebrate->GetTransform() : nullptr;
  if (t) {
    // Kept in members and not in the routine, so EndCelebration can restore them after the routine
    // was stopped.
    celebrateHome_ = t->LocalPosition();
    celebrateAngles_ = t->LocalEulerAngles();
  }
  // Two happy hops and a wiggle that settles, then a breath to look at it.
  constexpr float kHops = 2.f, kHopSeconds = 0.9f, kHopHeight = 60.f, kWiggle = 5.f;
  float elapsed = 0.f;
  while (elapsed < finishedMoment) {
    co_await engine::NextFrame();
    elapsed += engine::Time::DeltaTime();
    if (!t) continue;
    float hop = 0.f, tilt = 0.f;
    if (elapsed < kHopSeconds) {
      float u = elapsed / kHopSeconds;
      // The absolute sine makes two arcs: 60 high at 0.225 s and 0.675 s, back down at 0.45 s.
      hop = kHopHeight * std::abs(std::sin(3.14159265f * kHops * u));
      // Four full swings over the hops, fading to nothing: the first peak, at u = 1/16, is 5 *
      // 15/16, about 4.7 degrees.
      tilt = kWiggle * std::sin(6.2831853f * 2.f * kHops * u) * (1.f - u);
    }
    // Offsets are added to the stored home and not to the current position, so they do not pile
    // up; after the hops both are zero and the picture rests at home.
    t->SetLocalPosition(celebrateHome_ + glm::vec3(0.f, hop, 0.f));
    t->SetLocalEulerAngles(celebrateAngles_ + glm::vec3(0.f, 0.f, tilt));
  }
  EndCelebration();
  ShowPanel();
}

// Called at the routine's end and from each restart; with no celebration under way it leaves the
// picture alone.
void MainGameState::EndCelebration() {
  if (!celebrating_) return;
  celebrating_ = false;
  if (engine::SceneObject* o = celebrate.Get()) {
    o->GetTransform().SetLocalPosition(celebrateHome_);
    o->GetTransform().SetLocalEulerAngles(celebrateAngles_);
  }
}

// Lets a piece take a look-alike's place by trading roles. If the piece at index 2 lands on place
// 5, pecas[2] and pecas[5] swap, as do the two pecaFinal, while pecasFinais stays put; the dropped
// piece now belongs to place 5 and the other to place 2. Returns true only when a swap was made.
bool MainGameState::TakeLookAlikePlace(PecaControll& piece, glm::vec2 finger, int pointerId,
                                       const engine::SceneObject* dropPlace) {
  DrawingLayout* layout = drawingLayout.Get();
  if (!layout) return false;
  int a = -1;
  for (size_t i = 0; i < pecas.size(); ++i)
    if (pecas[i].Get() == &piece.Owner()) a = static_cast<int>(i);
  if (a < 0) return false;
  for (int b : layout->LookAlikes(a)) {
    auto kb = static_cast<size_t>(b), ka = static_cast<size_t>(a);
    if (kb >= pecas.size() || kb >= pecasFinais.size() || !pecas[kb]) continue;
    PecaControll* other = pecas[kb]->GetComponent<PecaControll>();
    engine::SceneObject* place = pecasFinais[kb].Get();
    // A look-alike already in its place is passed over, because that place is taken.
    if (!other || other->estaNoLugar || !place ||
        !(place == dropPlace || Lands(*place, finger, pointerId)))
      continue;
    std::swap(pecas[ka], pecas[kb]);
    // Swapped along with the pieces, so each keeps its own start and a restart sends both back
    // where they began.
    if (ka < initPositions.size() && kb < initPositions.size())
      std::swap(initPositions[ka], initPositions[kb]);
    std::swap(piece.pecaFinal, other->pecaFinal);
    return true;
  }
  return false;
}

void MainGameState::OnFrame() {
  if (running) time += engine::Time::DeltaTime();
}

engine::Routine MainGameState::WaitAndShowPopup() { co_await engine::WaitSeconds(ShowPopupDelay); }

// Starts the clock again from zero; while running holds, OnFrame adds each frame's time to it.
void MainGameState::DrawingController_OnGameStarted(engine::Object*, const EventArgs&) {
  time = 0.f;
  running = true;
}

}  // namespace dino
