#pragma once
// The downloaded drawings in use: each installed pack's pictures and layout,
// found by the names the round asks for (DESENHO_<d>_NN, GLOW_<d>_NN, CONTORNO_<d>,
// THUMB_<d>). The list is kept as the document "content" in the data folder;
// on Reload every pack file is checked again and one that fails is dropped
// and deleted, so a damaged cache never reaches the round. Process-wide, like
// the packaged assets it stands beside: the round asks for pictures by name
// wherever they come from, and the "more dinosaurs" card reloads it from the
// data folder whenever its scene is made, so nothing stale carries over.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Sprite.h"
#include "game/PackContent.h"

namespace dino {

struct ContentPack;

class ContentPacks {
 public:
  static constexpr const char* kDocumentName = "content";

  // Forgets what is in memory and reads the data folder's list again;
  // `packaged`: the drawing indexes the game ships with.
  static void Reload(const std::set<int>& packaged);
  // Checks the pack's downloaded file (its incoming file, see PackCheck),
  // then installs it as Install(pack, content) does. Throws what the check
  // throws; nothing changes then.
  static void Install(const ContentPack& pack);
  // The checked pack's incoming file replaces the installed file of that id
  // (an update), the pack replaces the entry of that id, the list is saved
  // (a failed save is logged). Throws when the file cannot be moved in.
  static void Install(const ContentPack& pack, PackContent content);
  static const ContentPack* Find(int index);
  static std::vector<int> Indexes();
  // Deletes a pack's file (not installed, or dropped).
  static void DeleteFile(const ContentPack& pack);
  // Deletes a pack's incoming file (failed or refused).
  static void DeleteIncoming(const ContentPack& pack);

  // Null when no installed pack has a picture of that name.
  static engine::SpriteHandle Sprite(const std::string& name);
  // The layout text of an installed drawing.
  static std::optional<std::string> LayoutText(int index);

 private:
  static void Save();
};

}  // namespace dino
