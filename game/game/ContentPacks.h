#pragma once
// The downloaded drawings in use: each installed pack's pictures and layout,
// found by the names the round asks for (DESENHO_<d>_NN, GLOW_<d>_NN, CONTORNO_<d>,
// THUMB_<d>). The list is kept as the document "content" in the data folder;
// on Reload every pack file is checked again (its digest and its
// publisher's signature, kept in the list) and one that fails is dropped
// and deleted, so a damaged or forged cache never reaches the round. Process-wide, like
// the packaged assets it stands beside: the round asks for pictures by name
// wherever they come from, and the "more dinosaurs" card reloads it from the
// data folder whenever its scene is made, so nothing stale carries over.
#include <functional>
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
  // The same with the files checked on a worker thread, so that no frame
  // waits for them: the list is read now, the packs are in use once the
  // check is back, and then `done` runs on the main thread (not when a later
  // reload came first). Until then the packs checked before from the same
  // data folder stay in use.
  static void ReloadInBackground(const std::set<int>& packaged, std::function<void()> done);
  // Between ReloadInBackground and its packs being in use.
  static bool Loading();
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
  struct Listed;
  struct Found;
  // Main thread: empties the incoming folder, reads the list and the key.
  static Listed BeginReload(const std::set<int>& packaged);
  // Any thread.
  static std::vector<Found> CheckAll(const Listed& listed);
  // Main thread: the checked packs in use, the others dropped and deleted.
  static void Apply(std::vector<Found> found);
  static void Save();
};

}  // namespace dino
