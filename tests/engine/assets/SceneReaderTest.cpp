/*
 * Feeds scene files to a live runtime and checks what comes out. A good scene is inspected from
 * its tree to its event calls, broken ones must be refused while the running scene stays, and a
 * background load must wait until activation is allowed. Scenes are chosen by their index in the
 * build list: 0 is the round-trip scene, and 1 is the second one, which the refusal test replaces
 * with a file it rewrites for each case. Asynchronous loads finish while the world is stepped, so
 * their checks follow a step. The last tests cover calls added in code and the type registry,
 * without a scene file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "TestTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/routines/Routine.h"
#include "engine/runtime/Runtime.h"

using namespace engine;
using namespace assets_test;

namespace {

class SceneReaderTest : public AssetsTest {
 protected:
  // LoadNow returns with the scene built and active, so the tests can look into it without
  // stepping a frame.
  Scene* LoadRoundTrip() { return rt().Scenes().LoadNow(0); }
  template <class T>
  T* At(Scene* s, const std::string& path) {
    SceneObject* o = s->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

TEST_F(SceneReaderTest, RoundTripSetsTreeFieldsReferencesAndCalls) {
  Scene* s = LoadRoundTrip();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Name(), "RoundTrip");
  EXPECT_EQ(rt().Scenes().Active(), s);
  ASSERT_EQ(s->RootCount(), 2u);
  EXPECT_EQ(s->Root(1)->Name(), "Second Root");

  // Tree, active flags, enabled flags.
  SceneObject* canvas = s->Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  ASSERT_EQ(canvas->ChildCount(), 1u);
  SceneObject* panel = canvas->Child(0);
  ASSERT_EQ(panel->ChildCount(), 2u);
  EXPECT_EQ(panel->Child(0)->Name(), "Button");
  SceneObject* hidden = s->Find("Canvas/Panel/Hidden");
  // Find reaches inactive objects too; the checks on Hidden depend on that.
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_TRUE(panel->ActiveInHierarchy());

  // A derived transform replaces the default one; inherited property applied.
  auto* rect = dynamic_cast<Rect*>(&canvas->GetTransform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->size, glm::vec2(300, 200));
  EXPECT_EQ(rect->LocalPosition(), glm::vec3(10, 20, 0));
  EXPECT_EQ(rect->LocalScale(), glm::vec3(2, 2, 1));  // a later Transform entry configures it

  auto* w = panel->GetComponent<Widget>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->i, -7);
  EXPECT_FLOAT_EQ(w->f, 1.5f);
  EXPECT_DOUBLE_EQ(w->d, 0.25);
  EXPECT_TRUE(w->b);
  EXPECT_EQ(w->s, "hello");
  EXPECT_EQ(w->mode, Mode::Fast);
  EXPECT_EQ(w->v2, glm::vec2(1, 2));
  EXPECT_EQ(w->v3, glm::vec3(1, 2, 3));
  EXPECT_EQ(w->v4, glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(w->color, Color(2, 0.5f, 0, 1));  // above 1 kept
  EXPECT_EQ(w->Secret(), 42);
  EXPECT_EQ(w->ints, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(w->triple, (std::array<float, 3>{0.5f, 1.5f, 2.5f}));
  ASSERT_EQ(w->stops.size(), 2u);
  EXPECT_EQ(w->stops[1].color, Color(0, 0, 1, 1));
  EXPECT_EQ(w->stops[1].label, "end");
  EXPECT_EQ(w->stops[0].label, "");

  // References by path, to objects and components, also inside arrays.
  SceneObject* button = s->Find("Canvas/Panel/Button");
  EXPECT_EQ(w->target.Get(), button);
  auto* counter = button->GetComponent<Counter>();
  EXPECT_EQ(w->counter.Get(), counter);
  ASSERT_EQ(w->targets.size(), 3u);
  EXPECT_EQ(w->targets[0].Get(), canvas);
  // An empty reference keeps its slot in the array, so the ones after it stay at their index.
  EXPECT_EQ(w->targets[1].Get(), nullptr);
  EXPECT_EQ(w->targets[2].Get(), hidden);
  // Taken down by the widget at its creation: the reference was already wired and the six calls
  // listed, so component code may use both from the start.
  EXPECT_TRUE(w->counterWiredAtCreate);
  EXPECT_EQ(w->callsAtCreate, 6);

  // Assets by name, shared with the named loader.
  ASSERT_NE(w->settings, nullptr);
  // The same handle as the named load, not an equal copy, so a scene field and code share one
  // asset.
  EXPECT_EQ(w->settings, Assets::Load<TestSettings>("TestSettings"));
  ASSERT_NE(w->sprite, nullptr);
  EXPECT_EQ(w->sprite, Assets::Sprite("star"));
  ASSERT_NE(w->clip, nullptr);
  EXPECT_EQ(w->clip->name, "beep");

  // Inherited fields of a derived component, on an inactive object.
  auto* special = hidden->GetComponent<SpecialWidget>();
  ASSERT_NE(special, nullptr);
  EXPECT_FALSE(special->Enabled());
  EXPECT_EQ(special->mode, Mode::Slow);  // enum from an integer
  EXPECT_EQ(special->extra, "x");
  EXPECT_EQ(special->s, "base field");

  // Persistent calls, in order, with each kind of argument.
  EXPECT_EQ(counter->count, 1);
  w->onPress.Invoke();
  // The count stood at 1; one call adds 5 and another adds 1, which gives 7.
  EXPECT_EQ(counter->count, 1 + 5 + 1);
  EXPECT_EQ(counter->last, "pressed");
  EXPECT_EQ(counter->pointed, canvas);
  EXPECT_FLOAT_EQ(counter->scale, 0.5f);
  EXPECT_TRUE(counter->flag);

  // A destroyed target is skipped.
  rt().DestroyImmediate(button);
  w->onPress.Invoke();
  EXPECT_EQ(w->counter.Get(), nullptr);
}

TEST_F(SceneReaderTest, BadFilesAreRefusedAndTheRunningSceneStays) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // Wraps the given fields into a small scene: Root holds a Counter and the Widget, and Child
  // holds no components. References to a Counter therefore resolve on Root and fail on Root/Child.
  auto widget = [](const std::string& fields) {
    return R"({"objects": [{"name": "Root", "components": [{"type": "Counter"}, {"type": "Widget", "fields": )" +
           fields + R"(}], "children": [{"name": "Child"}]}]})";
  };
  // 200 arrays inside the outer object make 201 levels, well past the limit of 128.
  std::string deep(200, '[');
  deep += std::string(200, ']');
  // Errors in a component's fields start with the file, the object's path and the component type,
  // so the cases below add only the part that differs.
  const std::string W = "Bad.json: Root: component Widget: ";
  std::vector<Case> cases = {
      {"invalid JSON", R"({"objects": [)", "Bad.json: invalid JSON: "},
      {"number beyond double", "{\"objects\": [\n  {\"name\": \"Root\", \"x\": 1e999}]}",
       "Bad.json: invalid JSON at line 2, column 25: number overflow parsing '1e999'"},
      {"too deep", R"({"objects": )" + deep + "}", "Bad.json: nested deeper than 128 levels"},
      {"not an object", "[]", "Bad.json: expected a JSON object"},
      {"unknown top key", R"({"objects": [], "objets": []})", "Bad.json: unknown key \"objets\""},
      {"unknown type", R"({"objects": [{"name": "Root", "components": [{"type": "Nope"}]}]})",
       "Bad.json: Root: unknown component type \"Nope\""},
      {"unknown object key", R"({"objects": [{"name": "Root", "kids": []}]})",
       "Bad.json: Root: unknown key \"kids\""},
      {"name with slash", R"({"objects": [{"name": "a/b"}]})", "must be non-empty and without '/'"},
      {"unknown field", widget(R"({"colour": [1, 1, 1, 1]})"), W + "unknown field \"colour\""},
      {"colour kind", widget(R"({"color": [1, 1, 1]})"),
       W + "field \"color\": expected an array of 4 numbers"},
      {"int kind", widget(R"({"i": 1.5})"), W + "field \"i\": expected an integer"},
      {"string kind", widget(R"({"s": 3})"), W + "field \"s\": expected a string"},
      // A repeated field counts once, with its last value, as JSON readers take it.
      {"repeated field", widget(R"({"s": "ok", "i": "x", "i": 2, "s": 3})"),
       W + "field \"s\": expected a string"},
      {"enum name", widget(R"({"mode": "Quick"})"),
       W + "field \"mode\": expected one of Off, Slow, Fast or an integer"},
      {"array size", widget(R"({"triple": [1, 2]})"),
       W + "field \"triple\": expected an array of 3 values, found 2"},
      {"record field", widget(R"({"stops": [{"at": 0}, {"at": "x"}]})"),
       W + "field \"stops[1].at\": expected a number"},
      // Float overflow would put infinity (and then NaN) into the geometry.
      {"non-finite number", widget(R"({"stops": [{"at": -1e39}]})"),
       W + "field \"stops[0].at\": -1e+39 is not a finite number"},
      {"non-finite vector",
       R"({"objects": [{"name": "Root", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [5, 1e39]}}]}]})",
       "Bad.json: Root: component RectTransform: field \"sizeDelta\": number 1 (1e+39) is not "
       "finite"},
      {"record unknown", widget(R"({"stops": [{"when": 0}]})"),
       W + "field \"stops[0]\": Stop has no field \"when\""},
      {"dangling object", widget(R"({"target": {"ref": "Root/Missing"}})"),
       W + "field \"target\": no object \"Root/Missing\" in this scene"},
      {"dangling in array", widget(R"({"targets": [{"ref": "Root"}, {"ref": "Nope"}]})"),
       W + "field \"targets[1]\": no object \"Nope\" in this scene"},
      {"missing component", widget(R"({"counter": {"ref": "Root/Child"}})"),
       W + "field \"counter\": object \"Root/Child\" has no Counter component"},
      {"wrong component type", widget(R"({"counter": {"ref": "Root", "component": "Widget"}})"),
       W + "field \"counter\": a Widget is not a Counter"},
      {"missing asset", widget(R"({"settings": "Nope"})"),
       W + "field \"settings\": no data asset named \"Nope\""},
      {"asset of another type", widget(R"({"settings": "TestPalette"})"),
       W + "field \"settings\": data asset \"TestPalette\" is a TestPalette, not a TestSettings"},
      {"missing sprite", widget(R"({"sprite": "nope"})"),
       W + "field \"sprite\": no sprite named \"nope\""},
      // Refused before the decoder would try to allocate 3.6 GB for it.
      {"oversized sprite", widget(R"({"sprite": "huge"})"),
       W + "field \"sprite\": huge.png: PNG size 30000 x 30000 is outside the limits"},
      {"unknown method",
       widget(R"({"onPress": [{"target": "Root", "component": "Counter", "method": "Nope"}]})"),
       W + "field \"onPress[0]\": Counter has no method \"Nope\""},
      {"argument kind",
       widget(
           R"({"onPress": [{"target": "Root", "component": "Counter", "method": "Add", "argument": "x"}]})"),
       W + "field \"onPress[0]\": Counter.Add takes an int argument"},
      {"call target",
       widget(
           R"({"onPress": [{"target": "Root/Child", "component": "Counter", "method": "Bump"}]})"),
       W + "field \"onPress[0]\": object \"Root/Child\" has no Counter component"},
      // Found only while building: the half-built scene must go too.
      {"missing resource", widget(R"({"i": 1, "clip": "nope"})"),
       W + "field \"clip\": no FakeClip named \"nope\""},
  };

  Scene* running = LoadRoundTrip();
  // The baseline for spotting leftovers: a half-built scene that was not taken down would raise
  // this count.
  auto widgetsBefore = rt().FindAll<Widget>().size();
  auto path = world.dataDir() / "Bad.json";
  auto goodList = rt().Scenes().BuildList();
  // Index 1 now leads to Bad.json, which is rewritten for each case, while index 0 keeps the entry
  // of the running scene.
  rt().Scenes().SetBuildList({goodList[0], path.string()});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream closes at the end of this statement, so the load below reads a complete
    // file.
    std::ofstream(path) << c.text;
    auto op = rt().Scenes().LoadAsync(1);
    // One step completes the load here, even a failed one; the background test switches
    // synchronous preparing off and has to step until the worker is ready.
    world.Step();
    ASSERT_TRUE(op->IsDone());
    EXPECT_NE(op->Error().find(c.message), std::string::npos) << op->Error();
    // One message, logged once.
    EXPECT_TRUE(world.log().Contains(c.message));
    // From here on the refused load must have left no trace: same active scene, same number of
    // scenes and widgets, and the old objects still found.
    EXPECT_EQ(rt().Scenes().Active(), running);
    EXPECT_EQ(rt().Scenes().Loaded().size(), 2u);  // the scene and the survivors
    EXPECT_EQ(rt().FindAll<Widget>().size(), widgetsBefore);
    EXPECT_NE(running->Find("Canvas/Panel/Button"), nullptr);
    // The immediate load has no operation to carry an error, so it throws instead, and it must
    // spare the running scene just the same.
    EXPECT_THROW(rt().Scenes().LoadNow(1), std::runtime_error);
    EXPECT_EQ(rt().Scenes().Active(), running);
    // Without this, a message left from one case could satisfy the log check of a later one.
    world.log().Clear();
  }
}

TEST_F(SceneReaderTest, BackgroundLoadActivatesOnlyWhenAllowed) {
  // Moves the preparing to a worker thread, so that the load can stretch over many frames.
  rt().Scenes().SetSynchronousPrepare(false);
  Scene* first = LoadRoundTrip();
  // A Ref turns false once its object is destroyed, so it can be asked after the first scene is
  // gone, where a raw pointer could not.
  Ref<SceneObject> oldCanvas(first->Find("Canvas"));

  auto op = rt().Scenes().LoadAsync(1);
  // Set before the first step, so that the load has no chance to activate by itself.
  op->SetAllowActivation(false);
  // A routine waiting on the load resumes once it is done.
  auto* waiter = world.Create("Waiter")->AddComponent<Counter>();
  // Otherwise the waiter would be destroyed along with the first scene, and its routine could not
  // see the load finish.
  rt().KeepAcrossScenes(&waiter->Owner());
  // The lambda takes its values as parameters because a coroutine copies those into its frame.
  // Captures would live in the lambda object, which is gone at the end of this statement while the
  // routine is still waiting.
  waiter->StartRoutine([](Counter* c, std::shared_ptr<SceneLoadOperation> op) -> Routine {
    co_await WaitFor(op);
    c->Bump();
  }(waiter, op));

  // The worker parses on its own thread; frames go on meanwhile.
  for (int i = 0; i < 100000 && op->Progress() < 0.9f; ++i) {
    world.Step();
    // Gives the worker a chance to run. The loop has a bound, so a load that never gets ready ends
    // in the failed assertion below and not in a hang.
    std::this_thread::yield();
  }
  // 0.9 is where a prepared load stops while activation is not allowed; a failed load would show
  // its error here.
  ASSERT_FLOAT_EQ(op->Progress(), 0.9f) << op->Error();
  // Further frames must change nothing: the first scene stays active, its objects live and the
  // waiter is not woken.
  world.Step(5);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(rt().Scenes().Active(), first);
  EXPECT_TRUE(oldCanvas);
  EXPECT_EQ(waiter->count, 0);

  op->SetAllowActivation(true);
  // Nothing is left but the activation, so a single step finishes the load and replaces the first
  // scene.
  world.Step();
  ASSERT_TRUE(op->IsDone());
  EXPECT_EQ(op->Error(), "");
  Scene* second = rt().Scenes().Active();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Name(), "Second");
  EXPECT_EQ(second->BuildIndex(), 1);
  EXPECT_FALSE(oldCanvas);
  auto* w = second->Find("Holder")->GetComponent<Widget>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->counterWiredAtCreate);
  EXPECT_EQ(w->i, 2);
  // Gives the waiting routine one more frame to resume; a count of 1 shows that it did so once.
  world.Step();
  EXPECT_EQ(waiter->count, 1);
}

TEST_F(SceneReaderTest, BuildListIsReadAndCheckedAtInstall) {
  ASSERT_EQ(rt().Scenes().BuildList().size(), 2u);
  EXPECT_EQ(std::filesystem::path(rt().Scenes().BuildList()[1]).filename(), "Second.json");

  auto list = world.dataDir() / "build.json";
  // The list itself is valid JSON; only the file it names is absent. ReadBuildList must report
  // that itself, by index and name, before a load is asked for.
  std::ofstream(list) << R"({"scenes": ["Missing.json"]})";
  try {
    SceneReader::ReadBuildList(list);
    FAIL() << "no error";
  } catch (const AssetError& e) {
    EXPECT_STREQ(e.what(), "build.json: scene 0 \"Missing.json\" does not exist");
  }
}

TEST_F(SceneReaderTest, PersistentCallsAddedInCodeCheckTheirMethodAndSurviveAThrowingListener) {
  auto* c = world.Create("C")->AddComponent<Counter>();
  PersistentCalls calls;
  calls.Add(*c, "Add", CallArgument::Int(2));
  // Placed between two working calls, so that Invoke has to get past its exception to reach Bump.
  calls.Add(*c, "Fail");
  calls.Add(*c, "Bump");
  EXPECT_THROW(calls.Add(*c, "Add"), std::invalid_argument);  // needs an int
  EXPECT_THROW(calls.Add(*c, "Nope"), std::invalid_argument);
  // The two rejected calls were not added, so the list still holds just the three good ones.
  ASSERT_EQ(calls.Count(), 3u);
  EXPECT_EQ(calls.Calls()[0].target, "C");
  calls.Invoke();
  // Add gives 2 and Bump gives 1; the failing call between them is logged and does not stop the
  // rest.
  EXPECT_EQ(c->count, 3);
  EXPECT_TRUE(world.log().Contains("listener failed"));
}

TEST(TypeRegistryTest, RegisteringAgainStartsAfreshAndNamesStayUnique) {
  TypeRegistry reg;
  RegisterTestTypes(reg);
  // A second pass over the same registry must neither throw nor pile up fields.
  RegisterTestTypes(reg);
  const TypeInfo* w = reg.Find("Widget");
  ASSERT_NE(w, nullptr);
  // Still 21 and not 42, so the second registration replaced the first. The number has to follow
  // when Widget gains or loses a registered field.
  EXPECT_EQ(w->OwnFields().size(), 21u);
  const TypeInfo* special = reg.Find<SpecialWidget>();
  ASSERT_NE(special, nullptr);
  EXPECT_TRUE(special->IsA(*w));
  // FindField also searches the base types: color belongs to Widget.
  EXPECT_NE(special->FindField("color"), nullptr);
  EXPECT_FALSE(w->IsA(*special));
  // Both directions are refused: the name Widget is taken by another type, and Counter already has
  // a name.
  EXPECT_THROW(reg.Component<Counter>("Widget"), std::logic_error);
  EXPECT_THROW(reg.Component<Counter>("Counter2"), std::logic_error);
}

}  // namespace
