// Scene loading (parse, check, build, activate) and unloading, on generated
// scenes of 1k, 10k and 100k UI objects (RectTransform, Image, a label and a
// link to another object each), against parsing the same file with the same
// simdjson parser into one plain struct per component. The 1k scene is also
// set against nlohmann/json parsing it alone.
#include <benchmark/benchmark.h>

#include <simdjson.h>
#include "support/RunTimes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Each size has to equal 100 + 90 * leaves for a whole number of leaves, or GenerateScene makes
// fewer objects and the count checks fail. These give 10, 110 and 1110 leaves per panel. main
// takes the first as the smallest and the third as the largest, so keep them in ascending order.
constexpr int kSizes[] = {1000, 10000, 100000};

enum class Kind { Plain, Fancy };

class Label : public Component {
 public:
  int order = 0;
  float weight = 0;
  Color tint;
  std::string text;
};

class Link : public Component {
 public:
  glm::vec2 offset{0};
  bool flag = false;
  Kind kind = Kind::Plain;
  // Written in the scene text as {"ref": path}, where the path joins object names from the root
  // with slashes, as in Root0/Child3.
  Ref<SceneObject> target;
};

// The type, field and enum names here have to match the strings Object() writes, and PlainLoader
// compares against the same strings. Rename one in all three places.
void Register(TypeRegistry& reg) {
  RegisterEngineTypes(reg);
  reg.Enum<Kind>("Kind", {{"Plain", Kind::Plain}, {"Fancy", Kind::Fancy}});
  reg.Component<Label>("Label")
      .Field("order", &Label::order)
      .Field("weight", &Label::weight)
      .Field("tint", &Label::tint)
      .Field("text", &Label::text);
  reg.Component<Link>("Link")
      .Field("offset", &Link::offset)
      .Field("flag", &Link::flag)
      .Field("kind", &Link::kind)
      .Field("target", &Link::target);
}

// Returns one object as JSON text. `children` is the already comma-joined text of the child
// objects; when it is empty the key is left out, which is why PlainLoader treats it as optional.
// Names and targets go in unescaped, so they must not hold quotes or backslashes.
std::string Object(const std::string& name, const std::string& target, int n, bool canvas,
                   const std::string& children) {
  std::ostringstream o;
  // The remainders spread the positions without a random source, so a given size produces the same
  // text on each run: n = 100 gives anchoredPosition [3, 11].
  o << R"({"name": ")" << name << R"(", "components": [)"
    << R"({"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], )"
    << R"("pivot": [0.5, 0.5], "anchoredPosition": [)" << n % 97 << ", " << n % 89
    << R"(], "sizeDelta": [40, 30]}},)";
  if (canvas) o << R"({"type": "Canvas"},)";
  o << R"({"type": "Image", "fields": {"color": [1, 0.5, 0.25, 1], "raycastTarget": true}},)"
    << R"({"type": "Label", "fields": {"order": )" << n
    << R"(, "weight": 0.5, "tint": [1, 0.5, 0.25, 1], "text": "label )" << n << R"("}},)"
    << R"({"type": "Link", "fields": {"offset": [3, 4], "flag": true, "kind": "Fancy", "target": {"ref": ")"
    << target << R"("}}}])";
  if (!children.empty()) o << R"(, "children": [)" << children << "]";
  o << "}";
  return o.str();
}

// 10 canvases x 9 panels x `leaves` images: 10 + 90 + 90 * leaves objects.
std::string GenerateScene(int objects) {
  // For 1000 objects: (1000 - 100) / 90 = 10 leaves, and 10 + 90 + 900 = 1000.
  const int leaves = (objects - 100) / 90;
  std::string roots;
  // Numbers run children first, because a parent's text is built after that of its children: with
  // 10 leaves, Root0/Child0 gets 10 and Root0 gets 99.
  int n = 0;
  for (int r = 0; r < 10; ++r) {
    std::string rootName = "Root" + std::to_string(r);
    std::string kids;
    for (int c = 0; c < 9; ++c) {
      std::string childName = "Child" + std::to_string(c);
      // Child names repeat under every root, so a link needs the full path to name one object.
      // Leaves link to their panel, panels to their root, and a root to itself.
      std::string childPath = rootName + "/" + childName;
      std::string grand;
      for (int g = 0; g < leaves; ++g)
        grand += (g ? "," : "") + Object("Leaf" + std::to_string(g), childPath, n++, false, "");
      kids += (c ? "," : "") + Object(childName, rootName, n++, false, grand);
    }
    roots += (r ? "," : "") + Object(rootName, rootName, n++, true, kids);
  }
  return R"({"name": "Bench", "objects": [)" + roots + "]}";
}

// Writes the scene files once and holds the one runtime that the scene benchmarks share, so each
// of them has to leave it without a loaded scene.
struct Fixture {
  Fixture() {
    Log::SetConsoleLevel("off");
    Register(TypeRegistry::Global());
    // A folder of this run's own: two runs at once must not remove each other's files.
    std::string pattern = (fs::temp_directory_path() / "dino-bench-scene-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place, so `dir` can be taken from the pattern
    // only after the call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("bench: no temporary folder");
    dir = pattern;
    for (int size : kSizes) {
      fs::path p = dir / ("scene-" + std::to_string(size) + ".json");
      // The temporary stream closes at the end of the statement, so the file is complete before
      // anything reads it.
      std::ofstream(p) << GenerateScene(size);
      paths[size] = p;
    }
    runtime = std::make_unique<Runtime>(&backend);
  }
  ~Fixture() { fs::remove_all(dir); }
  fs::path dir;
  std::map<int, fs::path> paths;
  HeadlessBackend backend;
  // Declared after `backend`, whose address it is given, so it is destroyed first.
  std::unique_ptr<Runtime> runtime;
};

// Built on the first call. The benchmarks call it before their timing loops, which keeps the
// writing of the files out of the measured time.
Fixture& F() {
  static Fixture f;
  return f;
}

// Read as the scene reader reads: one sized read, room left for the
// parser's padding so it does not copy the text.
std::string ReadAll(const fs::path& p) {
  std::string text;
  const auto size = static_cast<size_t>(fs::file_size(p));
  // Reserving first matters: the resize then stays within the capacity and the spare bytes remain
  // behind the text.
  text.reserve(size + simdjson::SIMDJSON_PADDING);
  text.resize(size);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(p.c_str(), "rb"), &std::fclose);
  if (!in || std::fread(text.data(), 1, size, in.get()) != size) throw std::runtime_error("read");
  return text;
}

// The baseline: what a hand-written loader with the same parser would make,
// one allocated struct per component with its fields, references resolved.
struct PlainComponent {
  // Components are owned through base pointers, so deletion needs the virtual destructor; it also
  // makes the dynamic_cast in PlainLoader::Load possible.
  virtual ~PlainComponent() = default;
};
struct PlainRect : PlainComponent {
  float anchorMin[2]{}, anchorMax[2]{}, pivot[2]{}, position[2]{}, size[2]{};
};
struct PlainCanvas : PlainComponent {};
struct PlainImage : PlainComponent {
  float color[4]{};
  bool raycastTarget = false;
};
struct PlainLabel : PlainComponent {
  int64_t order = 0;
  float weight = 0, tint[4]{};
  std::string text;
};
struct PlainLink : PlainComponent {
  float offset[2]{};
  bool flag = false;
  Kind kind = Kind::Plain;
  // Kept as text while objects are read, then looked up once all paths are known.
  std::string targetPath;
  // Index into the loaded vector, or -1 when no object has that path.
  int target = -1;
};
struct PlainObject {
  std::string name, path;
  // An index, not a pointer, since the vector may move its elements as it grows; -1 marks a root.
  int parent = -1;
  std::vector<std::unique_ptr<PlainComponent>> components;
};

// Copies at most n numbers. Further values are ignored, and a shorter array leaves the rest of
// `out` as it was, which is zero for the structs here.
void Floats(simdjson::dom::element e, float* out, size_t n) {
  size_t i = 0;
  for (auto v : e.get_array()) {
    if (i < n) out[i++] = static_cast<float>(double(v));
  }
}

// Parsed elements and string views point into the parser's own document, which the next parse
// overwrites, so the text that is kept is copied into std::string.
class PlainLoader {
 public:
  std::vector<PlainObject> Load(const std::string& text) {
    // The last call moved the objects out, and its path indices would be stale for this text.
    objects_.clear();
    byPath_.clear();
    simdjson::dom::element root = parser_.parse(text);
    for (auto o : root["objects"].get_array()) Object(o, -1, "");
    // Links are resolved in a second pass, so a target may stand anywhere in the file, even after
    // the object that refers to it.
    for (auto& o : objects_)
      for (auto& c : o.components)
        if (auto* link = dynamic_cast<PlainLink*>(c.get())) {
          auto it = byPath_.find(link->targetPath);
          link->target = it == byPath_.end() ? -1 : it->second;
        }
    // A member is not moved implicitly on return, and the objects hold unique_ptrs, so they cannot
    // be copied.
    return std::move(objects_);
  }

 private:
  // Adds the object before its children, depth first, so a parent's index is always lower than
  // theirs. Paths grow by one name per level, as in Root0/Child3/Leaf7; if two objects share a
  // path, the later one takes its entry in the map.
  void Object(simdjson::dom::element e, int parent, const std::string& parentPath) {
    const int index = static_cast<int>(objects_.size());
    objects_.emplace_back();
    PlainObject* o = &objects_.back();
    o->name = std::string(std::string_view(e["name"]));
    o->path = parentPath.empty() ? o->name : parentPath + "/" + o->name;
    o->parent = parent;
    byPath_[o->path] = index;
    for (auto c : e["components"].get_array()) o->components.push_back(Component(c));
    simdjson::dom::array children;
    // Asks for an error code instead of an exception, because leaves have no such key.
    if (e["children"].get(children) == simdjson::SUCCESS) {
      std::string path = o->path;  // `o` moves when the vector grows
      for (auto k : children) Object(k, index, path);
    }
  }

  static std::unique_ptr<PlainComponent> Component(simdjson::dom::element c) {
    std::string_view type = c["type"];
    simdjson::dom::object fields;
    // A Canvas is written without fields, so a missing key is no error; its branch returns without
    // walking them.
    if (c["fields"].get(fields) != simdjson::SUCCESS) fields = {};
    if (type == "RectTransform") {
      auto r = std::make_unique<PlainRect>();
      for (auto [key, v] : fields) {
        if (key == "anchorMin")
          Floats(v, r->anchorMin, 2);
        else if (key == "anchorMax")
          Floats(v, r->anchorMax, 2);
        else if (key == "pivot")
          Floats(v, r->pivot, 2);
        else if (key == "anchoredPosition")
          Floats(v, r->position, 2);
        else if (key == "sizeDelta")
          Floats(v, r->size, 2);
      }
      return r;
    }
    if (type == "Canvas") return std::make_unique<PlainCanvas>();
    if (type == "Image") {
      auto r = std::make_unique<PlainImage>();
      for (auto [key, v] : fields) {
        if (key == "color")
          Floats(v, r->color, 4);
        else if (key == "raycastTarget")
          r->raycastTarget = bool(v);
      }
      return r;
    }
    if (type == "Label") {
      auto r = std::make_unique<PlainLabel>();
      for (auto [key, v] : fields) {
        if (key == "order")
          r->order = int64_t(v);
        else if (key == "weight")
          r->weight = static_cast<float>(double(v));
        else if (key == "tint")
          Floats(v, r->tint, 4);
        else if (key == "text")
          r->text = std::string(std::string_view(v));
      }
      return r;
    }
    // Whatever type was not matched above ends up here as a link. A new component type in Object()
    // needs its own branch before this line.
    auto r = std::make_unique<PlainLink>();
    for (auto [key, v] : fields) {
      if (key == "offset")
        Floats(v, r->offset, 2);
      else if (key == "flag")
        r->flag = bool(v);
      else if (key == "kind")
        r->kind = std::string_view(v) == "Fancy" ? Kind::Fancy : Kind::Plain;
      else if (key == "target")
        r->targetPath = std::string(std::string_view(v["ref"]));
    }
    return r;
  }

  simdjson::dom::parser parser_;
  std::vector<PlainObject> objects_;
  std::unordered_map<std::string, int> byPath_;
};

// The file read is part of the measured time. The loader lives across iterations, so the parser's
// buffers are reused after the first one.
void BM_SimdjsonStructs(benchmark::State& state) {
  auto& f = F();
  const fs::path& path = f.paths.at(static_cast<int>(state.range(0)));
  PlainLoader loader;
  for (auto _ : state) {
    auto objects = loader.Load(ReadAll(path));
    if (objects.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(objects);
    state.PauseTiming();
    objects.clear();  // freeing is timed on our side as unloading
    state.ResumeTiming();
  }
}

// The tree is destroyed at the end of each pass with the clock running, so this time covers
// reading, parsing and freeing.
void BM_NlohmannParse(benchmark::State& state) {
  auto& f = F();
  const fs::path& path = f.paths.at(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto j = nlohmann::json::parse(ReadAll(path));
    benchmark::DoNotOptimize(j);
  }
}

// Loads the file into a new active scene: every object is created, enabled
// and registered with the UI system.
Scene* Load(const fs::path& path) {
  SceneSystem& scenes = F().runtime->Scenes();
  auto prepared = SceneReader::Prepare(path.string());
  Scene* scene = scenes.CreateScene("Bench");
  SceneReader::Build(*prepared, *scene);
  return scene;
}

// GenerateScene makes 10 roots and gives each object exactly one Image, so the graphics count
// equals the object count. The UI system is shared, so graphics left from an earlier scene would
// also make this false.
bool Loaded(Scene* scene, int size) {
  return scene->RootCount() == 10 &&
         F().runtime->Service<UISystem>().Graphics().size() == static_cast<size_t>(size);
}

// The scene pointer must not be used after this call. The measured unload includes the whole
// runtime step, not just the freeing.
void Unload(Scene* scene) {
  F().runtime->Scenes().Unload(scene);
  F().runtime->Step(0.016f);  // a frame ends: the unloaded objects are freed, as in the game
}

// Checking and unloading happen with the clock stopped, and each pass starts without the scene of
// the pass before.
void BM_SceneLoad(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const fs::path& path = F().paths.at(size);
  for (auto _ : state) {
    Scene* scene = Load(path);
    state.PauseTiming();
    if (!Loaded(scene, size)) state.SkipWithError("scene not built");
    Unload(scene);
    state.ResumeTiming();
  }
}

void BM_SceneUnload(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const fs::path& path = F().paths.at(size);
  for (auto _ : state) {
    state.PauseTiming();
    Scene* scene = Load(path);
    state.ResumeTiming();
    Unload(scene);
  }
  // Checked once after the loop, outside the timing: a graphic still registered means an unload
  // left something behind.
  if (!F().runtime->Service<UISystem>().Graphics().empty()) state.SkipWithError("graphics left");
}

// The argument becomes part of the run's name, as in BM_SceneLoad/1000, which main uses to find
// the time.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes) b->Arg(size);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SimdjsonStructs)->Apply(Sizes);
BENCHMARK(BM_SceneLoad)->Apply(Sizes);
BENCHMARK(BM_SceneUnload)->Apply(Sizes);
BENCHMARK(BM_NlohmannParse)->Arg(1000)->Unit(benchmark::kMillisecond);

// Whole thousands only: 100000 gives scene_load_100k, while 1500 would come out as 1k.
std::string Named(const char* base, int size) {
  return std::string(base) + "_" + std::to_string(size / 1000) + "k";
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  auto args = bench_support::InterleavedArgs(argc, argv, 3);
  // The last element of `args` is not counted as an argument.
  int n = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&n, args.data());
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  auto of = [&](const char* name, int size) {
    return times.Of(std::string(name) + "/" + std::to_string(size));
  };
  for (int size : kSizes)
    bench_support::PrintRatio(Named("scene_load", size).c_str(), of("BM_SceneLoad", size),
                              of("BM_SimdjsonStructs", size), 2.0);
  // The cost of one object at 100x the size against the smallest scene.
  const int small = kSizes[0], large = kSizes[2];
  // Dividing by the size makes linear growth come out as a ratio of 1: 5 ms for 1k and 600 ms for
  // 100k would be 0.005 against 0.006, a ratio of 1.2.
  auto perObject = [&](const char* name, int size) { return of(name, size) / size; };
  bench_support::PrintRatio("scene_load_per_object_100k_vs_1k", perObject("BM_SceneLoad", large),
                            perObject("BM_SceneLoad", small), 1.5);
  bench_support::PrintRatio("scene_unload_per_object_100k_vs_1k",
                            perObject("BM_SceneUnload", large), perObject("BM_SceneUnload", small),
                            1.5);
  bench_support::PrintRatio("scene_load_nlohmann_1k", of("BM_SceneLoad", small),
                            of("BM_NlohmannParse", small), 1.5);
  for (int size : kSizes)
    std::cout << Named("scene_unload_ms", size) << " " << of("BM_SceneUnload", size) << "\n";
  // The line is left out unless a positive time was found for the smallest load.
  if (double load = of("BM_SceneLoad", small); load > 0)
    std::cout << "scene_load_ms " << load << " goal < 50\n";
  return 0;
}
