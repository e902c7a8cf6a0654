/*
 * Declares sample types and binds their members to string names, so that tests can create and fill
 * them from data files. The fixture's SetUp registers the types, points AssetLocator at the data
 * folder and then installs the scene reader on the runtime. The registry and the asset root are
 * process-wide, so what one test sets there is visible to the next unless it is reset.
 */
#pragma once
// Components, data assets and a record covering every kind of field, and a
// fixture whose assets folder is tests/engine/assets/data.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/PersistentCalls.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AssetLocator.h"
#include "engine/runtime/Runtime.h"
#include "support/HeadlessFixture.h"

namespace assets_test {

using namespace engine;

enum class Mode { Off, Slow, Fast };

struct Stop {
  float at = 0;
  Color color;
  std::string label;
};

// Stands for a resource that is looked up by name. The loader given in RegisterTestTypes makes it.
struct FakeClip {
  std::string name;
};

class TestPalette : public DataAsset {
 public:
  std::vector<Color> colors;
};

class TestSettings : public DataAsset {
 public:
  int level = 0;
  Mode mode = Mode::Off;
  SpriteHandle icon;
  std::shared_ptr<const TestPalette> palette;
  // Refers to its own type, so one settings asset can point to another.
  std::shared_ptr<const TestSettings> next;
  Ref<SceneObject> object;
};

// A target for persistent calls. The methods cover no argument, int, string, float, bool and
// object, and all but Fail leave their argument or effect in a field for a test to read. Only
// count is also registered as a field, so data can't set the others directly.
class Counter : public Component {
 public:
  int count = 0;
  std::string last;
  float scale = 1;
  bool flag = false;
  SceneObject* pointed = nullptr;
  void Add(int n) { count += n; }
  void Say(const std::string& s) { last = s; }
  void Bump() { ++count; }
  void Point(SceneObject* o) { pointed = o; }
  void Scale(float s) { scale = s; }
  void Toggle(bool b) { flag = b; }
  // Lets a test see what happens when a called listener throws.
  void Fail() { throw std::runtime_error("listener failed"); }
};

class Rect : public Transform {
 public:
  glm::vec2 size{0};
};

class Widget : public Component {
 public:
  int i = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  std::string s;
  Mode mode = Mode::Off;
  glm::vec2 v2{0};
  glm::vec3 v3{0};
  glm::vec4 v4{0};
  Color color;
  Ref<SceneObject> target;
  Ref<Counter> counter;
  std::shared_ptr<const TestSettings> settings;
  SpriteHandle sprite;
  std::shared_ptr<const FakeClip> clip;
  std::vector<int> ints;
  std::array<float, 3> triple{};
  std::vector<Stop> stops;
  std::vector<Ref<SceneObject>> targets;
  PersistentCalls onPress;

  // What OnCreate saw: references must be wired before it.
  bool counterWiredAtCreate = false;
  // -1 means OnCreate never ran, which 0 could not tell apart from a run that saw no calls.
  int callsAtCreate = -1;
  // Takes a snapshot, because a look at the fields after loading could not tell whether they were
  // filled before or after this call.
  void OnCreate() override {
    counterWiredAtCreate = static_cast<bool>(counter);
    callsAtCreate = static_cast<int>(onPress.Count());
  }
  int Secret() const { return secret_; }

 private:
  int secret_ = 0;
  friend class engine::TypeRegistry;
  // Binds a private field. Being a member, it may form the pointer to secret_, and the friend line
  // lets TypeRegistry reach this function although it is private too.
  static void Reflect(TypeBuilder<Widget>& t) { t.Field("secret", &Widget::secret_); }
};

class SpecialWidget : public Widget {
 public:
  std::string extra;
};

// SetUp calls this before each test on the same global registry, so it has to stay repeatable
// within one process. A new field or method in the types above needs a line here to be reachable
// by name.
inline void RegisterTestTypes(TypeRegistry& reg) {
  RegisterEngineTypes(reg);
  reg.Enum<Mode>("Mode", {{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
  reg.Record<Stop>("Stop")
      .Field("at", &Stop::at)
      .Field("color", &Stop::color)
      .Field("label", &Stop::label);
  // Only "beep" exists. Any other name gives null, which serves as the missing-resource case.
  reg.Resource<FakeClip>("FakeClip",
                         [](const std::string& name) -> std::shared_ptr<const FakeClip> {
                           if (name != "beep") return nullptr;
                           return std::make_shared<FakeClip>(FakeClip{name});
                         });
  reg.Asset<TestPalette>("TestPalette").Field("colors", &TestPalette::colors);
  reg.Asset<TestSettings>("TestSettings")
      .Field("level", &TestSettings::level)
      .Field("mode", &TestSettings::mode)
      .Field("icon", &TestSettings::icon)
      .Field("palette", &TestSettings::palette)
      .Field("next", &TestSettings::next)
      .Field("object", &TestSettings::object);
  reg.Component<Counter>("Counter")
      .Field("count", &Counter::count)
      .Method("Add", &Counter::Add)
      .Method("Say", &Counter::Say)
      .Method("Bump", &Counter::Bump)
      .Method("Point", &Counter::Point)
      .Method("Scale", &Counter::Scale)
      .Method("Toggle", &Counter::Toggle)
      .Method("Fail", &Counter::Fail);
  // Base names the registered parent type, here Transform, as SpecialWidget does with Widget
  // below.
  reg.Component<Rect>("Rect").Base<Transform>().Field("size", &Rect::size);
  // The private "secret" field is not in this list, since Widget::Reflect binds it.
  reg.Component<Widget>("Widget")
      .Field("i", &Widget::i)
      .Field("f", &Widget::f)
      .Field("d", &Widget::d)
      .Field("b", &Widget::b)
      .Field("s", &Widget::s)
      .Field("mode", &Widget::mode)
      .Field("v2", &Widget::v2)
      .Field("v3", &Widget::v3)
      .Field("v4", &Widget::v4)
      .Field("color", &Widget::color)
      .Field("target", &Widget::target)
      .Field("counter", &Widget::counter)
      .Field("settings", &Widget::settings)
      .Field("sprite", &Widget::sprite)
      .Field("clip", &Widget::clip)
      .Field("ints", &Widget::ints)
      .Field("triple", &Widget::triple)
      .Field("stops", &Widget::stops)
      .Field("targets", &Widget::targets)
      .Field("onPress", &Widget::onPress);
  reg.Component<SpecialWidget>("SpecialWidget")
      .Base<Widget>()
      .Field("extra", &SpecialWidget::extra);
}

// Finds the data beside this header in the source tree, so nothing has to be copied to a build
// folder. __FILE__ is the path the compiler was given, so if that is relative, the result depends
// on the working directory.
inline std::filesystem::path DataDir() {
  return std::filesystem::path(__FILE__).parent_path() / "data";
}

// Assets from tests/engine/assets/data, the scene reader installed.
class AssetsTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    RegisterTestTypes(TypeRegistry::Global());
    AssetLocator::SetRoot(DataDir());
    SceneReader::Install(rt());
  }
  // Clears the root so that later tests in the process don't read from this data folder.
  void TearDown() override { AssetLocator::SetRoot({}); }
};

}  // namespace assets_test
