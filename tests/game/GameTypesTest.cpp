/*
 * Holds the type registry against the JSON that names its types. One test collects the type names
 * from the packaged scene and data files and looks each up in the registry. The other prepares a
 * small scene written here, which also covers field names, references and enum values. Neither
 * opens a scene, so a failure points at registration or at the file format and not at game
 * behaviour.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/platform/AssetLocator.h"
#include "game/AllTypes.h"
#include "support/HeadlessFixture.h"

namespace {

// Walks the tree depth first: a scene's root holds "objects", and an object holds "children".
// Missing keys and values of another kind are passed over without an error, and the set keeps a
// repeated type once.
void CollectComponentTypes(const nlohmann::json& object, std::set<std::string>& out) {
  if (!object.is_object()) return;
  if (auto c = object.find("components"); c != object.end() && c->is_array())
    for (const auto& component : *c)
      if (component.contains("type") && component["type"].is_string())
        out.insert(component["type"].get<std::string>());
  for (const char* list : {"objects", "children"})
    if (auto o = object.find(list); o != object.end() && o->is_array())
      for (const auto& child : *o) CollectComponentTypes(child, out);
}

}  // namespace

// Every type the packaged scene and data files name is registered: a type
// missing from the registration fails here, not when a player opens the scene.
TEST(GameTypesTest, EveryTypeThePackagedFilesNameIsRegistered) {
  engine::TypeRegistry registry;
  dino::RegisterAllTypes(registry);
  namespace fs = std::filesystem;
  // emplace keeps the first entry, so a type used in several files is reported with just one of
  // them.
  std::map<std::string, std::string> named;  // type -> a file naming it
  for (const char* folder : {"scenes", "data"}) {
    fs::path dir = engine::AssetLocator::Root() / folder;
    // Stops the test here, because directory_iterator throws on a folder that does not exist.
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const auto& entry : fs::directory_iterator(dir)) {
      // Files in subfolders are not visited, and build.json is left out of the check.
      if (entry.path().extension() != ".json" || entry.path().filename() == "build.json") continue;
      std::ifstream in(entry.path());
      // Text that is not valid JSON throws here and fails the test.
      nlohmann::json json = nlohmann::json::parse(in);
      std::set<std::string> types;
      CollectComponentTypes(json, types);
      // A file may also name a type at its top level, outside any component list, which the walk
      // above does not collect.
      if (json.is_object() && json.contains("type") && json["type"].is_string())
        types.insert(json["type"].get<std::string>());
      for (const std::string& t : types) named.emplace(t, entry.path().filename().string());
    }
  }
  // Without this floor an empty map would pass, as the loop below would have nothing to check.
  EXPECT_GT(named.size(), 40u) << "the scene files were not found or not read";
  for (const auto& [type, file] : named)
    EXPECT_NE(registry.Find(type), nullptr) << type << " in " << file;
}

// The fields and enum values a main scene file uses are all accepted.
TEST(GameTypesTest, ASceneFileWithTheGameFieldsPrepares) {
  testing_support::HeadlessWorld world;
  engine::TypeRegistry registry;
  dino::RegisterAllTypes(registry);
  // References are paths from a root object, such as "Round/P1", and may name an object that comes
  // later in the text, as Main does with Overlay. Enum values are given by name, such as
  // "Restart".
  const std::string text = R"({"name": "Mini", "objects": [
    {"name": "Main", "components": [
      {"type": "StateMachine"},
      {"type": "MainController", "fields": {"overlayStates": {"ref": "Overlay"},
        "floatingMenuRestartButton": {"ref": "Restart"}}},
      {"type": "MainGameState", "fields": {"canvas": {"ref": "Round"}, "pecas": [{"ref": "Round/P1"}],
        "pecasFinais": [{"ref": "Round/F1"}], "Parabens": {"ref": "Round"}, "ShowPopupDelay": 3,
        "controllFinal": {"ref": "Round"}, "audiocrontroll": {"ref": "Round"},
        "drawingLayout": {"ref": "Round"}}}]},
    {"name": "Overlay", "components": [{"type": "StateMachine"}, {"type": "OverlayNoneState"},
      {"type": "OverlayInstrucoesState", "fields": {"canvas": {"ref": "Restart"}}}]},
    {"name": "Restart", "components": [{"type": "Button"},
      {"type": "GameButtonAction", "fields": {"game": {"ref": "Main"}, "action": "Restart"}},
      {"type": "SelectDinoButtonAction", "fields": {"action": "ShowGame", "desenhoIndex": 3}}]},
    {"name": "Round", "components": [
      {"type": "ControllFinal", "fields": {"pecasFinais": [{"ref": "Round/F1"}], "numerosFinais": [], "valorMax": 10}},
      {"type": "AudioControll", "fields": {"somError": "error", "somAcerto": "correct", "somParabens": "congratulations"}},
      {"type": "DrawingLayout", "fields": {"pieceMinSize": 160, "layoutFile": "drawings/layout"}}],
     "children": [
      {"name": "P1", "components": [{"type": "PecaControll", "fields": {"pecaFinal": {"ref": "Round/F1"},
        "setarFinal": {"ref": "Round"}, "audiocontroll": {"ref": "Round"}}}]},
      {"name": "F1", "components": [{"type": "ComparePosition"}]}]}]})";
  // The scene comes from the string; "Mini.json" is only the name passed along with it.
  EXPECT_NO_THROW(engine::SceneReader::PrepareText(text, "Mini.json", registry));
}
