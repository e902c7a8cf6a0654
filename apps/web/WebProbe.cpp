/*
 * Answers a question from the page about one scene object with JSON text. The exported function
 * looks the path up in the loaded scenes of the attached runtime and gathers what the object's
 * components can tell. Until a runtime is attached, the answer is just found:false.
 */
#include "WebProbe.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dino {
namespace {

engine::Runtime* g_runtime = nullptr;

// The first match in the order of the loaded scenes wins. Needs g_runtime set, which Probe checks
// before calling.
engine::SceneObject* Find(const std::string& path) {
  for (engine::Scene* scene : g_runtime->Scenes().Loaded())
    if (engine::SceneObject* found = scene->Find(path)) return found;
  return nullptr;
}

nlohmann::json Probe(const std::string& path) {
  nlohmann::json out{{"found", false}};
  engine::SceneObject* o = g_runtime ? Find(path) : nullptr;
  if (!o) return out;
  out["found"] = true;
  out["active"] = o->ActiveInHierarchy();
  const glm::ivec2 screen = g_runtime->ScreenSize();
  out["screen"] = {screen.x, screen.y};
  auto* rect = o->GetComponent<engine::RectTransform>();
  auto* canvas = o->GetComponentInParent<engine::Canvas>();
  engine::Affine2 toScreen;
  // Without a rectangle, a canvas or a usable screen transform, x and y are left out of the
  // answer.
  if (rect && canvas && canvas->RootCanvas()->WorldToScreen(toScreen)) {
    const auto corners = rect->WorldCorners();
    // Corners 0 and 2 are opposite, so their mean is the centre even when the rectangle is turned.
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) / 2.f;
    const glm::vec2 p = toScreen.Apply(centre);
    // Pixels from the lower-left, as the engine counts them.
    out["x"] = p.x;
    out["y"] = p.y;
  }
  if (auto* image = o->GetComponent<engine::Image>(); image && image->Sprite())
    out["sprite"] = image->Sprite()->name;
  if (auto* text = o->GetComponent<engine::Text>()) out["text"] = text->GetText();
  return out;
}

}  // namespace

void WebProbe::Attach(engine::Runtime& runtime) { g_runtime = &runtime; }

}  // namespace dino

extern "C" EMSCRIPTEN_KEEPALIVE const char* dino_probe(const char* path) {
  // Static, so the returned pointer outlives the call; the next call overwrites the text.
  static std::string text;
  text = dino::Probe(path ? path : "").dump();
  return text.c_str();
}
