/*
 * Checks how pointer input becomes hit-test results, handler calls and button states. The tests
 * build images on the fixture's canvas, queue pointer actions on the headless world and step it;
 * the handlers append to one shared log, which Joined reads and empties, so an expectation covers
 * only the events since the last. Hit tests are asked of the event system directly and need no
 * step. Hit areas are a second path beside the handlers: a press is held by one area, which gets
 * the drags and the release, while hover goes on to what lies beneath the held piece.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/PointerHandlers.h"

using namespace engine;
using testing_support::HeadlessTest;
using ui_test::MakeCanvas;
using ui_test::MakeImage;

namespace {

// Shared by the handlers in these tests, because the order between objects matters as much as the
// events of one object. The fixture empties it, so nothing carries over from an earlier test.
std::vector<std::string> g_log;

// Joins the entries with single spaces and empties the log. Calling it is what starts the next
// stretch of a sequence; a skipped call would leave older events in the next comparison.
std::string Joined() {
  std::string s;
  for (auto& x : g_log) s += (s.empty() ? "" : " ") + x;
  g_log.clear();
  return s;
}

class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  void OnPointerEnter(const PointerEventData&) override { Add("enter"); }
  void OnPointerExit(const PointerEventData&) override { Add("exit"); }
  void OnPointerDown(const PointerEventData&) override { Add("down"); }
  void OnPointerUp(const PointerEventData&) override { Add("up"); }
  // A click by a button other than the primary is logged apart, as click2, since the down and up
  // entries do not tell buttons apart.
  void OnPointerClick(const PointerEventData& e) override {
    Add(e.IsPrimary() ? "click" : "click2");
  }

 private:
  void Add(const char* what) { g_log.push_back(Name() + "." + what); }
};

// A piece: follows the pointer while held; on release notes whether its place was hovered.
class Piece : public Component, public IHitAreaHandler {
 public:
  // Must be set before a release, which dereferences it.
  Recorder* place = nullptr;
  int drags = 0;
  bool droppedOnPlace = false;
  void OnHitPress(const PointerEventData&) override { g_log.push_back("press"); }
  // Half of a 100 x 100 piece is taken off so that the pointer stays at its centre: a pointer at
  // (550, 150) puts the lower-left corner at (500, 100).
  void OnHitDrag(const PointerEventData& e) override {
    ++drags;
    GetTransform().SetPosition({e.position - glm::vec2(50, 50), 0.f});
  }
  // The hover is read inside the call, while the held piece is still left out of it; a step later
  // the piece itself would be hovered.
  void OnHitRelease(const PointerEventData&) override {
    g_log.push_back("release");
    droppedOnPlace = EventSystem::Current()->Hovered() == place->OwnerPtr();
  }
};

class PointerEvents : public HeadlessTest {
 protected:
  void SetUp() override {
    g_log.clear();
    canvas = MakeCanvas(world, "canvas");
  }
  // The position counts from the lower-left corner of the parent, which is the canvas when none is
  // given. The image makes the object visible to hit tests, and the recorder logs its events.
  SceneObject* Target(const std::string& name, glm::vec2 pos, glm::vec2 size = {100, 100},
                      SceneObject* parent = nullptr) {
    auto* img = MakeImage(world, name, parent ? parent : canvas->OwnerPtr(), pos, size);
    img->OwnerPtr()->AddComponent<Recorder>();
    return img->OwnerPtr();
  }
  std::vector<std::string> HitNames(glm::vec2 p) {
    std::vector<std::string> out;
    for (auto& r : EventSystem::Current()->RaycastAll(p)) out.push_back(r.object->Name());
    return out;
  }
  Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(PointerEvents, HitTestsGoFrontToBackAndSkipWhatDoesNotTakeHits) {
  using V = std::vector<std::string>;
  Target("back", {0, 0}, {300, 300});
  Target("front", {50, 50});
  // This one and the next two share the front image's place exactly, so that one wrongly let
  // through would show up in the lists below.
  auto* off = Target("notTarget", {50, 50});
  off->GetComponent<Image>()->SetRaycastTarget(false);
  auto* passGroup = Target("inPassingGroup", {50, 50});
  passGroup->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  auto* hidden = Target("inactive", {50, 50});
  hidden->SetActive(false);

  Canvas* high = MakeCanvas(world, "high", 5);
  Target("onHigh", {80, 80}, {100, 100}, high->OwnerPtr());
  Canvas* same = MakeCanvas(world, "sameOrderLater", 0);
  Target("onLater", {80, 80}, {100, 100}, same->OwnerPtr());

  // The canvas of order 5 comes first. Between the two of order 0 the one made later is in front,
  // and the tree order decides within a canvas.
  EXPECT_EQ(HitNames({90, 90}), (V{"onHigh", "onLater", "front", "back"}));
  EXPECT_EQ(HitNames({60, 60}), (V{"front", "back"}));
  EXPECT_EQ(HitNames({250, 250}), (V{"back"}));
  EXPECT_TRUE(HitNames({400, 400}).empty());
  // Children are drawn over their parent, later siblings' children over earlier ones.
  SceneObject* parent = Target("parent", {600, 600}, {200, 200});
  SceneObject* first = Target("first", {10, 10}, {100, 100}, parent);
  Target("firstChild", {10, 10}, {50, 50}, first);
  Target("second", {20, 20}, {100, 100}, parent);
  // firstChild starts at 600 + 10 + 10 = 620 and second at 600 + 20 = 620, so all four contain the
  // point.
  EXPECT_EQ(HitNames({640, 640}), (V{"second", "firstChild", "first", "parent"}));

  // Sibling order is draw order: moving "back" last puts it in front.
  canvas->OwnerPtr()->Find("back")->MoveToLast();
  EXPECT_EQ(HitNames({60, 60}), (V{"back", "front"}));
  // Lowering the high canvas below the others.
  high->SetSortingOrder(-1);
  // Order -1 puts it under both canvases of order 0, so it is now the last hit.
  EXPECT_EQ(HitNames({90, 90}).back(), "onHigh");
}

// Hit tests reuse what was placed for the last one while nothing changed:
// each change below comes between two hit tests, with no frame between them.
TEST_F(PointerEvents, HitTestsSeeEveryChangeMadeSinceTheLastOne) {
  using V = std::vector<std::string>;
  Target("back", {0, 0}, {300, 300});
  SceneObject* front = Target("front", {50, 50});
  rt().Step(0.016f);  // drawn once: the list the hit tests start from
  EXPECT_EQ(HitNames({60, 60}), (V{"front", "back"}));

  front->GetComponent<RectTransform>()->SetAnchoredPosition({200, 200});
  EXPECT_EQ(HitNames({60, 60}), (V{"back"}));
  EXPECT_EQ(HitNames({210, 210}), (V{"front", "back"}));

  front->GetComponent<RectTransform>()->SetSizeDelta({10, 10});
  EXPECT_EQ(HitNames({250, 250}), (V{"back"}));

  // 10 units x 20 reach from 200 to 400, so the point is inside again though the rectangle's own
  // size is unchanged.
  front->GetTransform().SetLocalScale({20, 20, 1});
  EXPECT_EQ(HitNames({250, 250}), (V{"front", "back"}));

  auto* group = front->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(HitNames({250, 250}), (V{"back"}));
  group->SetBlocksRaycasts(true);
  EXPECT_EQ(HitNames({250, 250}), (V{"front", "back"}));

  front->SetActive(false);
  EXPECT_EQ(HitNames({250, 250}), (V{"back"}));
  front->SetActive(true);
  // Active again, the object would be hit, so it is the disabled image alone that keeps it out.
  front->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(HitNames({250, 250}), (V{"back"}));

  SceneObject* added = Target("added", {240, 240});
  EXPECT_EQ(HitNames({250, 250}), (V{"added", "back"}));
  // A kept list must drop the object at once; holding on to it would let the next hit test reach a
  // destroyed object.
  rt().DestroyImmediate(added);
  EXPECT_EQ(HitNames({250, 250}), (V{"back"}));
  EXPECT_EQ(EventSystem::Current()->Raycast({250, 250})->Name(), "back");
}

// Every length of list, hits and misses mixed, so that a stack of hits runs
// over the groups the boxes are tested in and ends anywhere in one.
TEST_F(PointerEvents, EveryHitOfAStackInOrderWhateverItsLength) {
  std::vector<std::string> stacked;
  for (int i = 0; i < 13; ++i) {
    // Four misses, at 1, 4, 7 and 10, go in among the 13 hits, so the hits do not sit in one
    // unbroken run.
    if (i % 3 == 1) Target("far" + std::to_string(i), {500, 500});
    stacked.insert(stacked.begin(), "s" + std::to_string(i));
    Target(stacked.front(), {0, 0});
    EXPECT_EQ(HitNames({50, 50}), stacked) << i;
    EXPECT_EQ(EventSystem::Current()->Raycast({50, 50})->Name(), stacked.front());
  }
  EXPECT_TRUE(HitNames({300, 300}).empty());
}

TEST_F(PointerEvents, HoverPressReleaseAndClickSequences) {
  Target("A", {100, 100});
  Target("B", {300, 100});
  world.PointerMove({150, 150});
  world.Step();
  EXPECT_EQ(Joined(), "A.enter");
  world.Step();
  EXPECT_EQ(Joined(), "") << "no repeat while still";

  world.PointerDown({150, 150});
  world.Step();
  EXPECT_EQ(Joined(), "A.down");
  world.PointerMove({350, 150});  // held across to B: hover follows the pointer
  world.Step();
  // The old target's exit comes before the new one's enter, even with the button held.
  EXPECT_EQ(Joined(), "A.exit B.enter");
  world.PointerUp({350, 150});
  world.Step();
  EXPECT_EQ(Joined(), "A.up") << "down and up on different objects is no click";

  world.PointerDown({350, 150});
  world.Step();
  // Released 10 units off on each axis but still inside B: the click depends on the object, not on
  // the pointer staying put.
  world.PointerUp({360, 160});
  world.Step();
  EXPECT_EQ(Joined(), "B.down B.up B.click");

  world.PointerDown({350, 150}, PointerButton::Secondary);
  // Down and up both fall within one step, and neither is lost.
  world.PointerUp({350, 150});
  world.Step();
  EXPECT_EQ(Joined(), "B.down B.up B.click2");

  world.PointerMove({900, 900});
  world.Step();
  EXPECT_EQ(Joined(), "B.exit");
}

TEST_F(PointerEvents, EventsReachTheNearestHandlerAndEnterTheWholeChain) {
  auto* panel = Target("panel", {0, 0}, {500, 500});
  // A plain child without handlers: presses bubble to the panel.
  MakeImage(world, "label", panel, {10, 10}, {50, 50});
  Target("inner", {100, 100}, {100, 100}, panel);

  world.PointerMove({20, 20});
  world.Step();
  // The label under the pointer has no handlers, yet the panel above it in the tree is entered.
  EXPECT_EQ(Joined(), "panel.enter");
  world.PointerDown({20, 20});
  world.PointerUp({20, 20});
  world.Step();
  EXPECT_EQ(Joined(), "panel.down panel.up panel.click");

  world.PointerMove({150, 150});
  world.Step();
  EXPECT_EQ(Joined(), "inner.enter") << "the shared parent keeps its hover";
  world.PointerMove({900, 900});
  world.Step();
  EXPECT_EQ(Joined(), "inner.exit panel.exit");
}

TEST_F(PointerEvents, DraggedPieceLeavesThePlaceUnderThePointerVisible) {
  auto* place = Target("place", {500, 100});
  auto* pieceImage = MakeImage(world, "piece", canvas->OwnerPtr(), {100, 100}, {100, 100});
  auto* pieceObj = pieceImage->OwnerPtr();
  pieceObj->AddComponent<HitArea>();
  auto* piece = pieceObj->AddComponent<Piece>();
  piece->place = place->GetComponent<Recorder>();

  world.PointerDown({150, 150});
  world.Step();
  EXPECT_EQ(Joined(), "press");
  // Eight moves of 50, from 200 to 550, each given a step of its own so that the piece follows
  // along the way.
  for (float x = 200; x <= 550; x += 50) {
    world.PointerMove({x, 150});
    world.Step();
  }
  // The piece now covers the place, yet the place is hovered.
  EXPECT_EQ(glm::vec2(pieceObj->GetTransform().Position()), glm::vec2(500, 100));
  EXPECT_EQ(Joined(), "place.enter");
  int before = piece->drags;
  world.Step(3);  // held still: drag keeps coming
  EXPECT_EQ(piece->drags, before + 3);

  world.PointerUp({550, 150});
  world.Step();
  // No exit yet: the hover holds through the release step, which lets the handler still find the
  // place.
  EXPECT_EQ(Joined(), "release");
  EXPECT_TRUE(piece->droppedOnPlace);
  // Released, the piece takes hits again and is in front.
  world.Step();
  EXPECT_EQ(Joined(), "place.exit");
  EXPECT_EQ(EventSystem::Current()->Hovered(), pieceObj);
}

TEST_F(PointerEvents, HitAreasTakePressesOnlyInsideAndTheFrontOneWins) {
  auto* a = MakeImage(world, "a", canvas->OwnerPtr(), {100, 100}, {100, 100})->OwnerPtr();
  auto* b = MakeImage(world, "b", canvas->OwnerPtr(), {150, 100}, {100, 100})->OwnerPtr();
  a->AddComponent<HitArea>();
  b->AddComponent<HitArea>();
  auto* pa = a->AddComponent<Piece>();
  auto* pb = b->AddComponent<Piece>();
  // Both pieces look at place on release, so it may not stay null even though this test ignores
  // the result.
  pa->place = pb->place = a->AddComponent<Recorder>();

  world.PointerDown({400, 400});
  world.Step();
  EXPECT_EQ(EventSystem::Current()->HeldHitArea(), nullptr);
  world.PointerUp({400, 400});
  world.Step();

  world.PointerDown({175, 150});  // both contain it; b is later in the tree
  world.Step(2);
  EXPECT_EQ(EventSystem::Current()->HeldHitArea(), b->GetComponent<HitArea>());
  EXPECT_EQ(pa->drags, 0);
  // Two steps but one drag: the first step only delivers the press.
  EXPECT_EQ(pb->drags, 1);
  world.PointerUp({175, 150});
  world.Step();
  EXPECT_EQ(EventSystem::Current()->HeldHitArea(), nullptr);
}

TEST_F(PointerEvents, APressOnUIDrawnOverAHitAreaNeverReachesIt) {
  // Piece at 100..200; behind it an earlier image, over it a later image and
  // a menu on a canvas sorted in front. Each row: where, what takes hits.
  auto* behind = MakeImage(world, "behind", canvas->OwnerPtr(), {100, 100}, {50, 100});
  auto* piece = MakeImage(world, "piece", canvas->OwnerPtr(), {100, 100}, {100, 100})->OwnerPtr();
  auto* over = MakeImage(world, "over", canvas->OwnerPtr(), {150, 100}, {25, 100});
  auto* menuCanvas = MakeCanvas(world, "menu", 5);
  auto* menu = MakeImage(world, "menuBar", menuCanvas->OwnerPtr(), {175, 100}, {25, 100});
  auto* dragged = piece->AddComponent<Piece>();
  dragged->place = piece->AddComponent<Recorder>();
  piece->AddComponent<HitArea>();
  // A menu graphic that takes no hits does not block.
  auto* glass = MakeImage(world, "glass", menuCanvas->OwnerPtr(), {100, 180}, {100, 20});
  glass->SetRaycastTarget(false);
  (void)behind;
  (void)over;
  (void)menu;
  struct Case {
    glm::vec2 at;
    bool reachesPiece;
  };
  // The points lie, in turn, over "behind", under "over", under the menu bar, and under the glass.
  for (Case c : {Case{{120, 150}, true}, Case{{160, 150}, false}, Case{{190, 150}, false},
                 Case{{140, 190}, true}}) {
    world.PointerDown(c.at);
    world.Step();
    EXPECT_EQ(EventSystem::Current()->HeldHitArea() != nullptr, c.reachesPiece) << c.at.x;
    world.PointerMove(c.at + glm::vec2(5, 0));
    world.Step();
    world.PointerUp(c.at + glm::vec2(5, 0));
    world.Step();
  }
  // Only the first and last rows hold the piece, each with a single move step; the release step
  // adds no drag.
  EXPECT_EQ(dragged->drags, 2);
}

namespace {
// Notes each transition as it is asked for, then passes it on; without the base call the button's
// own reaction to the state would be lost.
class StateLog : public Button {
 public:
  std::vector<SelectionState> states;

 protected:
  void DoStateTransition(SelectionState s, bool instant) override {
    states.push_back(s);
    Button::DoStateTransition(s, instant);
  }
};
}  // namespace

TEST_F(PointerEvents, ButtonStatesClicksAndInteractability) {
  using S = Selectable::SelectionState;
  auto* img = MakeImage(world, "button", canvas->OwnerPtr(), {100, 100}, {200, 80});
  auto* button = img->OwnerPtr()->AddComponent<StateLog>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  // Nothing here set the graphic: the button took the image on its own object.
  ASSERT_EQ(button->TargetGraphic(), img);
  EXPECT_EQ(button->currentSelectionState(), S::Normal);

  world.PointerMove({150, 120});
  world.Step();
  EXPECT_EQ(button->currentSelectionState(), S::Highlighted);
  EXPECT_TRUE(button->IsHighlighted());
  // The tint fades over time, so it is compared only after a longer run than a single step.
  world.Run(0.5f);
  EXPECT_EQ(img->TintColor(), button->Colors().highlightedColor) << "tint faded in";

  world.PointerDown({150, 120});
  world.Step();
  EXPECT_TRUE(button->IsPressed());
  world.PointerUp({150, 120});
  world.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->currentSelectionState(), S::Selected) << "a click selects";
  EXPECT_EQ(EventSystem::Current()->CurrentSelected(), img->OwnerPtr());

  // Pressing elsewhere deselects.
  world.PointerDown({900, 900});
  world.PointerUp({900, 900});
  world.Step();
  EXPECT_EQ(button->currentSelectionState(), S::Normal);
  EXPECT_EQ(EventSystem::Current()->CurrentSelected(), nullptr);

  // A secondary click does nothing.
  world.PointerDown({150, 120}, PointerButton::Secondary);
  world.PointerUp({150, 120});
  world.Step();
  EXPECT_EQ(clicks, 1);

  // Not interactable: disabled look, no clicks; the same through a canvas group.
  button->SetInteractable(false);
  // No step comes before this check, so the change must take effect within the setter.
  EXPECT_EQ(button->states.back(), S::Disabled);
  world.PointerDown({150, 120});
  world.PointerUp({150, 120});
  world.Run(0.5f);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(img->TintColor(), button->Colors().disabledColor);
  // Its own flag is back on, so what disables the button next can only be the group on the canvas
  // above it.
  button->SetInteractable(true);
  auto* group = canvas->OwnerPtr()->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  EXPECT_EQ(button->currentSelectionState(), S::Disabled);
  EXPECT_EQ(button->states.back(), S::Disabled);
  world.PointerDown({150, 120});
  world.PointerUp({150, 120});
  world.Step();
  EXPECT_EQ(clicks, 1);
  group->SetInteractable(true);
  world.PointerDown({150, 120});
  world.PointerUp({150, 120});
  world.Step();
  EXPECT_EQ(clicks, 2);
}

namespace {
// Adds the pointer id to each entry, so that the log tells which finger came or went.
class ExtraHover : public Component, public IExtraPointerHoverHandler {
 public:
  void OnExtraPointerEnter(const PointerEventData& e) override {
    g_log.push_back(Name() + ".enter" + std::to_string(e.pointerId));
  }
  void OnExtraPointerExit(const PointerEventData& e) override {
    g_log.push_back(Name() + ".exit" + std::to_string(e.pointerId));
  }
};
}  // namespace

// Further fingers press, drag and release hit areas of their own and tell
// their hover only to handlers that follow them; the UI's own events follow
// the primary pointer alone.
TEST_F(PointerEvents, ExtraFingersHoldTheirOwnHitAreasAndLeaveTheUIToThePrimary) {
  SceneObject* button = Target("button", {600, 100});
  SceneObject* place = Target("place", {600, 400});
  place->AddComponent<ExtraHover>();
  auto makePiece = [&](const char* name, glm::vec2 at) {
    SceneObject* o = MakeImage(world, name, canvas->OwnerPtr(), at, {100, 100})->OwnerPtr();
    // The image takes no hits, so the pieces do not hide the place from hovering fingers; presses
    // come through the hit area.
    o->GetComponent<Image>()->SetRaycastTarget(false);
    o->AddComponent<HitArea>();
    auto* piece = o->AddComponent<Piece>();
    piece->place = place->GetComponent<Recorder>();
    return piece;
  };
  Piece* a = makePiece("a", {100, 100});
  Piece* b = makePiece("b", {300, 100});

  // A finger on the button is no press of it, nor a hover.
  world.FingerDown(1, {650, 150});
  world.Step();
  world.FingerUp(1, {650, 150});
  world.Step();
  EXPECT_EQ(Joined(), "") << button->Name();

  // Two fingers, two pieces, in the same frames.
  world.PointerDown({150, 150});
  world.FingerDown(1, {350, 150});
  world.Step();
  EXPECT_EQ(Joined(), "press press");
  world.PointerMove({200, 450});
  world.FingerMove(1, {650, 450});
  world.Step();
  EXPECT_EQ(Joined(), "place.enter1") << "only the handler of extra fingers hears finger 1";
  // A third finger on a held piece takes nothing.
  world.FingerDown(2, {650, 450});
  world.Step();
  // Piece b is held by finger 1 and lies here, so there is no press; the hover of finger 2 is told
  // all the same.
  EXPECT_EQ(Joined(), "place.enter2");
  world.FingerUp(2, {650, 450});
  world.FingerUp(1, {650, 450});
  world.PointerUp({200, 450});
  world.Step();
  EXPECT_EQ(Joined(), "release release") << "a finger still hovers as it lifts";
  world.Step();
  // The exits come one step after the lift, finger 1 before finger 2.
  EXPECT_EQ(Joined(), "place.exit1 place.exit2");
  EXPECT_GT(a->drags, 0);
  EXPECT_GT(b->drags, 0);
  EXPECT_TRUE(world.runtime().ExtraPointers().empty()) << "lifted fingers are gone";
}
