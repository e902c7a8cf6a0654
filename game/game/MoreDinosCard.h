#pragma once
// The "more dinosaurs" card of the selection screen, shown when the stored
// setting CONTENT_BASE_URL names a content server and the grown-ups' corner
// left "more dinosaurs" on. A tap reads the server's signed catalogue
// (refused unless https, or http on this machine; see ContentTrust), queues the packs not here yet
// in the asset downloader, fills the card's bar from the queue's progress, checks each pack and
// adds a card for each good one. Every fault leaves the game as it was and turns the card's picture
// to a red cross; no reading needed. After a restart the card shows what the last catalogue read
// told: nothing new (a tick) or new ones to fetch (an arrow); "+" before any was read.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ContentPack.h"
#include "game/PackContent.h"

namespace dino {

class ProgressBadges;

class MoreDinosCard : public engine::Component {
 public:
  static constexpr const char* kBaseUrlKey = "CONTENT_BASE_URL";
  // The packs the last catalogue read listed, kept in the data folder so the
  // card shows after a restart what it knew: {"packs": [{"id", "index",
  // "updated_at"}, ...]}.
  static constexpr const char* kKnownDocument = "content-known";
  // Ready: nothing known yet; New: the last catalogue read lists drawings
  // not here; Done: nothing new as far as it knows.
  enum class State { Hidden, Ready, Busy, Fault, Done, New };

  // The selection cards' container; unset: this card's parent.
  engine::Ref<engine::SceneObject> cards;
  engine::Ref<ProgressBadges> badges;
  engine::Ref<engine::Image> face;
  engine::Ref<engine::SceneObject> bar;
  // Its right edge follows the progress (anchor 0..1).
  engine::Ref<engine::RectTransform> fill;
  engine::SpriteHandle moreSprite;
  engine::SpriteHandle waitSprite;
  engine::SpriteHandle faultSprite;
  engine::SpriteHandle doneSprite;
  engine::SpriteHandle newSprite;
  std::string catalogueEndpoint = "catalogue.json";
  // A longer catalogue is refused unread.
  static constexpr std::size_t kMaxCatalogueBytes = 1 << 20;
  // Faults of one kind beyond this many are counted, not each logged.
  static constexpr int kLoggedFaults = 3;

  // Reads the catalogue and fetches what is new; ignored while busy or hidden.
  void Fetch();

  State GetState() const { return state_; }
  float Progress() const { return progress_; }
  // While the installed packs are checked (after the scene is made); a tap
  // then fetches once they are in.
  bool Loading() const { return loading_; }
  // Faults met by the last fetch: refused packs or an unreadable catalogue.
  int Faults() const { return faults_; }

  // The cards laid out again over the container (its CardPages).
  void Layout();
  // Shows or hides the card after the corner's switch changed.
  void ApplySwitch();

  // A card for a drawing made here, or its new thumbnail after another cut;
  // then the grid and the stars again.
  void AddMadeCard(int index);
  void RemoveCard(int index);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::SceneObject* Container() const;
  // The installed packs are checked: their cards, the page, the stars.
  void Loaded();
  // The catalogue's text and signature checked and parsed off the frame,
  // then queued.
  void Read(const std::string& text, const std::string& signature, const std::string& key,
            const std::string& base);
  void Queue(const ContentCatalogue& catalogue, const std::string& base);
  void Downloaded();
  struct Checked {
    ContentPack pack;
    std::string fault;  // empty: content holds the checked pack
    PackContent content;
  };
  void Install(std::vector<Checked> checked);
  void LeaveOut(const std::string& what);
  void Fail(const std::string& what);
  void Finish();
  void AddCard(int index);
  void SetState(State state);
  // New when a pack the last catalogue listed is not here (or is older).
  State KnownState() const;
  void Remember(const ContentCatalogue& catalogue) const;
  void SetProgress(float progress);

  State state_ = State::Ready;
  bool created_ = false;
  bool loading_ = false;
  bool fetchWhenLoaded_ = false;
  float progress_ = 0.f;
  int faults_ = 0;
  std::set<int> packaged_;
  std::vector<ContentPack> pending_;
  std::map<std::string, std::string> downloadErrors_;  // by pack id
  int logged_ = 0;                                     // faults of the fetch written to the log
};

}  // namespace dino
