// A scene file of any content through the reader (parse, check against the
// game's types, build), then a few frames on the headless renderer. A refusal
// is fine; a crash, a leak or undefined behaviour is a finding.
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/runtime/Runtime.h"
#include "game/AllTypes.h"

namespace {

std::string g_text;

engine::Runtime& World() {
  static engine::HeadlessBackend backend({1280, 720});
  static engine::Runtime* runtime = [] {
    fuzz::DataFolder();
    dino::RegisterAllTypes(engine::TypeRegistry::Global());
    auto* r = new engine::Runtime(&backend);  // lives as long as the process
    r->Scenes().SetSynchronousPrepare(true);
    engine::SceneSource source;
    source.prepare = [](const std::string&) {
      return engine::SceneReader::PrepareText(g_text, "fuzz.json");
    };
    source.build = [](engine::PreparedScene& prepared, engine::Scene& scene) {
      engine::SceneReader::Build(prepared, scene);
    };
    r->Scenes().SetSource(std::move(source));
    r->Scenes().SetBuildList({"fuzz.json"});
    return r;
  }();
  return *runtime;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Runtime& runtime = World();
  g_text = fuzz::Text(data, size);
  try {
    runtime.Scenes().LoadNow(0);
  } catch (const std::exception& e) {
    fuzz::Refused(e);  // refused with a message: what a bad file should get
    // ... and the message names the file: a bare library message is a finding.
    if (std::string(e.what()).rfind("fuzz.json", 0) != 0) std::abort();
    return 0;
  }
  try {
    for (int i = 0; i < 3; ++i) runtime.Step(1.f / 30.f);
  } catch (const std::exception& e) {
    fuzz::Refused(e);
  }
  return 0;
}
