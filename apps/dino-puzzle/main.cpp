// The game's executable: a window (or an offscreen run), the scene files, the real loop.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PlatformPieces.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSystem.h"
#include "engine/net/Signature.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/sdl/DesktopApp.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/StoredSettings.h"
#include "game/AllTypes.h"
#include "game/ContentTrust.h"
#include "game/MoreDinosCard.h"
#include "game/PicturePacks.h"

// Returns 2 for a refused content option, 1 when building the app, loading the scene or running
// throws, and otherwise what Run() gives. CLI11_PARSE returns by itself for --help or bad
// arguments.
int main(int argc, char** argv) {
  CLI::App cli{"Dino Puzzle: pick a dinosaur and rebuild it from ten pieces."};
  engine::DesktopOptions options;
  options.window.title = "Dino Puzzle";
  engine::DesktopApp::AddOptions(cli, options);
  std::string dataDir, assetsDir, logLevel = "info", scene;
  cli.add_option("--data-dir", dataDir,
                 "Folder for settings and local files (default: the per-user data folder)");
  cli.add_option("--assets-dir", assetsDir,
                 "Folder of the packaged assets (default: found beside the executable or in the "
                 "install prefix; also DINO_ASSETS_DIR)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--log-level", logLevel, "Lowest log level shown: info, warning, error, off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}));
  cli.add_option("--scene", scene,
                 "Start in this scene file of assets/scenes (e.g. Gallery) instead of the first");
  // Optional, because absent and empty differ: without the option the stored address stays, while
  // an empty text deletes it. The key below works the same way.
  std::optional<std::string> contentUrl;
  cli.add_option("--content-url", contentUrl,
                 "Store the address of a content server for the \"more dinosaurs\" card "
                 "(https; http only on this machine; an empty text forgets it)");
  std::optional<std::string> contentKey;
  cli.add_option("--content-key", contentKey,
                 "Store the public key (base64) of the publisher whose signed packs to accept "
                 "instead of the built-in one (an empty text goes back to it)");
  std::vector<std::string> imports;
  cli.add_option("--import", imports,
                 "Make a drawing of ten pieces from a picture (PNG, JPEG or WebP) and keep it "
                 "with the others; the game then starts as usual");
  CLI11_PARSE(cli, argc, argv);

  engine::Log::SetConsoleLevel(logLevel);
  // Set before the settings and imports below, so that what they store lands in the chosen folder.
  if (!dataDir.empty()) engine::DataFolder::SetOverride(dataDir);
  // Made absolute, so the root still holds if the working directory changes later.
  if (!assetsDir.empty()) engine::AssetLocator::SetRoot(std::filesystem::absolute(assetsDir));
  if (contentUrl) {
    if (!contentUrl->empty()) {
      // An empty fault text means the address is accepted. A refused one returns before SetString,
      // so the address stored earlier survives.
      if (const std::string fault = dino::ContentTrust::ServerFault(*contentUrl); !fault.empty()) {
        std::fprintf(stderr, "dino-puzzle: --content-url: %s\n", fault.c_str());
        return 2;
      }
    }
    auto& settings = engine::StoredSettings::Instance();
    if (contentUrl->empty())
      settings.DeleteKey(dino::MoreDinosCard::kBaseUrlKey);
    else
      settings.SetString(dino::MoreDinosCard::kBaseUrlKey, *contentUrl);
  }
  if (contentKey) {
    auto& settings = engine::StoredSettings::Instance();
    // Emptiness is tested before the format, so that clearing the key is not judged as a malformed
    // key.
    if (contentKey->empty()) {
      settings.DeleteKey(dino::ContentTrust::kPublicKeyKey);
    } else if (!engine::Signature::IsKey(*contentKey)) {
      std::fprintf(stderr, "dino-puzzle: --content-key must be the base64 of 32 bytes\n");
      return 2;
    } else {
      settings.SetString(dino::ContentTrust::kPublicKeyKey, *contentKey);
    }
  }
  for (const std::string& file : imports) {
    // The try sits inside the loop, so one refused picture does not keep the next ones from being
    // imported.
    try {
      const int index = dino::PicturePacks::ImportFile(file);
      std::printf("dino-puzzle: %s is drawing %d now\n", file.c_str(), index);
    } catch (const std::exception& e) {
      // Refused or not kept: nothing is stored, and the game starts anyway.
      std::fprintf(stderr, "dino-puzzle: %s cannot be a puzzle: %s\n", file.c_str(), e.what());
    }
  }
  // The types are registered before the scene reader is installed and the first scene is loaded.
  dino::RegisterAllTypes(engine::TypeRegistry::Global());

  try {
    engine::DesktopApp app(options);
    engine::Runtime& runtime = app.GetRuntime();
    engine::SceneReader::Install(runtime);
    dino::AttachPlatformPieces(runtime);
    int first = 0;
    if (!scene.empty()) {
      // With --scene Gallery this is scenes/Gallery.json under the asset root. A missing file
      // throws, which ends in the catch below with exit code 1.
      auto file = engine::AssetLocator::Root() / "scenes" / (scene + ".json");
      if (!std::filesystem::exists(file))
        throw std::runtime_error("no scene file " + file.string());
      // The scene goes to the end of a copy of the list, so the indices of the others do not move.
      // With three scenes listed, the new one gets index 3 and the game starts there.
      auto list = runtime.Scenes().BuildList();
      list.push_back(file.string());
      first = static_cast<int>(list.size()) - 1;
      runtime.Scenes().SetBuildList(list);
    }
    // The first scene is loaded before the loop starts, and after the platform pieces have the
    // runtime.
    runtime.Scenes().LoadNow(first);
    return app.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dino-puzzle: %s\n", e.what());
    return 1;
  }
}
