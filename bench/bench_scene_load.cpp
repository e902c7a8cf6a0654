// Scene loading (parse, check, build) against parsing the same file with
// nlohmann/json alone, on a generated scene of 1,000 objects with three
// components each.
#include <benchmark/benchmark.h>

#include "support/RunTimes.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/EngineTypes.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/runtime/Runtime.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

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
  Ref<SceneObject> target;
};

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

// 10 roots x 9 children x 10 grandchildren = 1,000 objects.
std::string Object(const std::string& name, const std::string& parentPath, int n,
                   const std::string& children) {
  std::ostringstream o;
  std::string target = parentPath.empty() ? name : parentPath;
  o << R"({"name": ")" << name << R"(", "components": [)"
    << R"({"type": "Transform", "fields": {"localPosition": [)" << n << ", " << n * 2
    << R"(, 0], "localScale": [1, 1, 1]}},)"
    << R"({"type": "Label", "fields": {"order": )" << n
    << R"(, "weight": 0.5, "tint": [1, 0.5, 0.25, 1], "text": "label )" << n << R"("}},)"
    << R"({"type": "Link", "fields": {"offset": [3, 4], "flag": true, "kind": "Fancy", "target": {"ref": ")"
    << target << R"("}}}])";
  if (!children.empty()) o << R"(, "children": [)" << children << "]";
  o << "}";
  return o.str();
}

std::string GenerateScene() {
  std::string roots;
  int n = 0;
  for (int r = 0; r < 10; ++r) {
    std::string rootName = "Root" + std::to_string(r);
    std::string kids;
    for (int c = 0; c < 9; ++c) {
      std::string childName = "Child" + std::to_string(c);
      std::string childPath = rootName + "/" + childName;
      std::string grand;
      for (int g = 0; g < 10; ++g)
        grand += (g ? "," : "") + Object("Leaf" + std::to_string(g), childPath, n++, "");
      kids += (c ? "," : "") + Object(childName, rootName, n++, grand);
    }
    roots += (r ? "," : "") + Object(rootName, "", n++, kids);
  }
  return R"({"name": "Bench", "objects": [)" + roots + "]}";
}

struct Fixture {
  Fixture() {
    Log::SetConsoleLevel("off");
    Register(TypeRegistry::Global());
    path = fs::temp_directory_path() / "dino-bench-scene.json";
    std::ofstream(path) << GenerateScene();
    runtime = std::make_unique<Runtime>(&backend);
  }
  ~Fixture() { fs::remove(path); }
  fs::path path;
  HeadlessBackend backend;
  std::unique_ptr<Runtime> runtime;
};

Fixture& F() {
  static Fixture f;
  return f;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_NlohmannParse(benchmark::State& state) {
  auto& f = F();
  for (auto _ : state) {
    auto j = nlohmann::json::parse(ReadAll(f.path));
    benchmark::DoNotOptimize(j);
  }
}

void BM_SceneLoad(benchmark::State& state) {
  auto& f = F();
  SceneSystem& scenes = f.runtime->Scenes();
  for (auto _ : state) {
    auto prepared = SceneReader::Prepare(f.path.string());
    Scene* scene = scenes.CreateScene("Bench");
    SceneReader::Build(*prepared, *scene);
    state.PauseTiming();
    if (scene->RootCount() != 10) state.SkipWithError("scene not built");
    scenes.Unload(scene);
    f.runtime->Step(0.016f);  // a frame ends: the unloaded objects are freed, as in the game
    state.ResumeTiming();
  }
}

// The part off the main thread alone: read, parse and check.
void BM_ScenePrepare(benchmark::State& state) {
  auto& f = F();
  for (auto _ : state) benchmark::DoNotOptimize(SceneReader::Prepare(f.path.string()));
}

BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScenePrepare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's mean time per iteration, in milliseconds.

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  benchmark::Initialize(&argc, argv);
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  double load = times.Of("BM_SceneLoad");  // in the set unit: ms
  bench_support::PrintRatio("scene_load", load, times.Of("BM_NlohmannParse"), 1.5);
  if (load > 0) std::cout << "scene_load_ms " << load << " goal < 50\n";
  benchmark::Shutdown();
  return 0;
}
