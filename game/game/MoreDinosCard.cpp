/*
 * Puts cards for downloaded packs and for drawings made here among the scene's own, and runs a
 * fetch as a chain of callbacks. Fetch asks for the catalogue and its signature, Read checks both
 * on a background task, Queue picks the packs to download, Downloaded checks their files on
 * another task, Install adds the good ones and Finish shows the result. state_ is Busy from Fetch
 * until Finish or Fail, and a second tap is ignored meanwhile. The callbacks hold a Ref and look
 * the card up again on the main thread, as it may be gone by then.
 */
#include "game/MoreDinosCard.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>

#include "data/AssetDownloader.h"
#include "data/FileUtils.h"
#include "data/GameRestService.h"
#include "data/JsonDocument.h"
#include "data/TaskController.h"
#include "engine/core/Log.h"
#include "engine/net/UrlScheme.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Button.h"
#include "game/CardPages.h"
#include "game/ContentPacks.h"
#include "game/ContentTrust.h"
#include "game/GrownUpSettings.h"
#include "game/MainController.h"
#include "game/PackCheck.h"
#include "game/PicturePacks.h"
#include "game/ProgressBadges.h"
#include "game/SelectDinoButtonAction.h"
#include "sound/SFXButtonAction.h"

namespace dino {

namespace {

// Trailing slashes go because paths are appended with their own: "a/b//" becomes "a/b". A setting
// of slashes alone ends up empty, which hides the card like an unset one.
std::string BaseUrl() {
  std::string url = engine::StoredSettings::Instance().GetString(MoreDinosCard::kBaseUrlKey);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// Null for a child without the select action too, so loops over the container can pass over
// whatever is not a drawing card.
SelectDinoButtonAction* SelectOf(engine::SceneObject* o) {
  return o ? o->GetComponent<SelectDinoButtonAction>() : nullptr;
}

// Holds just what KnownState compares with the installed packs.
struct KnownPack {
  std::string id;
  int index = 0;
  DateTime updatedAt{};
};
struct KnownPacks {
  std::vector<KnownPack> packs;
};
void to_json(Json& j, const KnownPack& p) {
  j = Json{{"id", p.id}, {"index", p.index}, {"updated_at", p.updatedAt}};
}
void from_json(const Json& j, KnownPack& p) {
  // Each key is known to exist before it is read, since a const j cannot gain a missing one. The
  // date is tested for presence only; its own conversion judges the value.
  if (!j.is_object() || !j.contains("id") || !j["id"].is_string() || !j.contains("index") ||
      !j["index"].is_number_integer() || !j.contains("updated_at"))
    throw JsonError("content-known: a pack needs \"id\", \"index\" and \"updated_at\"");
  p.id = j["id"].get<std::string>();
  p.index = j["index"].get<int>();
  p.updatedAt = j["updated_at"].get<DateTime>();
}
void to_json(Json& j, const KnownPacks& k) { j = Json{{"packs", k.packs}}; }
// One malformed entry throws out the whole list, as the vector's conversion runs the check above
// on each pack.
void from_json(const Json& j, KnownPacks& k) {
  if (!j.is_object() || !j.contains("packs") || !j["packs"].is_array())
    throw JsonError("content-known: no \"packs\" list");
  k.packs = j["packs"].get<std::vector<KnownPack>>();
}

}  // namespace

engine::SceneObject* MoreDinosCard::Container() const {
  if (engine::SceneObject* c = cards.Get()) return c;
  engine::Transform* parent = GetTransform().Parent();
  return parent ? &parent->Owner() : nullptr;
}

// packaged_ must be filled before the first AddCard: a downloaded card counted in it would be
// taken for one of the scene's own, and KnownState would skip its index.
void MoreDinosCard::OnCreate() {
  engine::SceneObject* container = Container();
  if (container)
    for (engine::SceneObject* card : container->Children())
      if (auto* select = SelectOf(card)) packaged_.insert(select->desenhoIndex);
  // The downloaded packs' files are checked off the frame; those checked
  // before in this run show until then.
  loading_ = true;
  engine::Ref<MoreDinosCard> self(this);
  ContentPacks::ReloadInBackground(packaged_, [self] {
    if (MoreDinosCard* me = self.Get()) me->Loaded();
  });
  for (int index : ContentPacks::Indexes()) AddCard(index);
  PicturePacks::Reload();
  for (int index : PicturePacks::Indexes()) AddCard(index);
  created_ = true;
  // Hidden is written straight to state_, as neither the picture nor the bar matters on an
  // inactive object.
  if (BaseUrl().empty() || !GrownUpSettings::MoreDinos()) {
    state_ = State::Hidden;
    Owner().SetActive(false);
  } else {
    SetState(KnownState());
  }
  // Also when hidden: the screen's arrangement may have laid the grid out
  // before, with this card in it.
  Layout();
  // The stars were put on before these cards were here.
  if (ProgressBadges* b = badges.Get()) b->Refresh();
}

// Brings the cards in line with the finished check: dropped packs lose theirs, kept ones get their
// picture again, new ones are added. loading_ is cleared first, or the Fetch at the end would only
// put itself off again.
void MoreDinosCard::Loaded() {
  loading_ = false;
  engine::SceneObject* container = Container();
  const MainController* controller = MainController::Instance();
  const int last = controller ? controller->desenhoIndex : 0;
  // Noted before any card comes or goes, to tell below whether this check brought the last
  // drawing's card.
  const bool lastShown = container && container->Find("Dino" + std::to_string(last)) != nullptr;
  // Shown from before and dropped now.
  std::vector<int> gone;
  // The indexes are collected first and removed afterwards, because RemoveCard destroys children
  // of the very container this loop walks.
  if (container)
    for (engine::SceneObject* card : container->Children())
      if (auto* select = SelectOf(card)) {
        const int index = select->desenhoIndex;
        if (!packaged_.count(index) && !PicturePacks::Has(index) && !ContentPacks::Find(index))
          gone.push_back(index);
      }
  for (int index : gone) RemoveCard(index);
  for (int index : ContentPacks::Indexes()) {
    // Checked again: its pictures may be new ones.
    if (container)
      if (engine::SceneObject* card = container->Find("Dino" + std::to_string(index)))
        if (auto* image = card->GetComponent<engine::Image>())
          image->SetSprite(ContentPacks::Sprite("THUMB_" + std::to_string(index)));
    AddCard(index);
  }
  Layout();
  // The page moves only if the last drawing's card has just appeared; if it was there from the
  // start, the player stays on the page they are on.
  if (!lastShown && container && container->Find("Dino" + std::to_string(last)))
    if (CardPages* pages = container->GetComponent<CardPages>()) pages->ShowDrawing(last);
  if (ProgressBadges* b = badges.Get()) b->Refresh();
  // A hidden card must stay Hidden: any other state would let Fetch run and make ApplySwitch
  // believe the card is showing.
  if (state_ != State::Hidden && state_ != State::Busy) SetState(KnownState());
  if (fetchWhenLoaded_) {
    fetchWhenLoaded_ = false;
    Fetch();
  }
}

void MoreDinosCard::ApplySwitch() {
  // Before its first showing OnCreate decides; while busy the fetch finishes.
  if (!created_ || state_ == State::Busy) return;
  bool wanted = !BaseUrl().empty() && GrownUpSettings::MoreDinos();
  // Both sides equal means the card already is as wanted, so calling this again without a change
  // does nothing.
  if (wanted == (state_ != State::Hidden)) return;
  if (wanted) {
    Owner().SetActive(true);
    SetState(State::Ready);
  } else {
    state_ = State::Hidden;
    Owner().SetActive(false);
  }
  Layout();
}

void MoreDinosCard::OnEnable() {
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.Add(this, &MoreDinosCard::Fetch);
}

// Mirrors OnEnable with the same object and method, so that turning the card off and on again does
// not leave two handlers on the button.
void MoreDinosCard::OnDisable() {
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.Remove(this, &MoreDinosCard::Fetch);
}

void MoreDinosCard::Fetch() {
  if (state_ == State::Busy || state_ == State::Hidden) return;
  // What is installed is known once the check is back.
  if (loading_) {
    fetchWhenLoaded_ = true;
    return;
  }
  // The address is read once here and handed down the chain, so catalogue, signature and packs
  // come from the same server even if the setting changes meanwhile.
  const std::string base = BaseUrl();
  faults_ = 0;
  logged_ = 0;
  SetProgress(0.f);
  SetState(State::Busy);
  // Asked before any request goes out. Busy is already set, so Fail moves the card from Busy to
  // Fault as it does for later faults.
  if (const std::string fault = ContentTrust::ServerFault(base); !fault.empty()) {
    Fail(engine::DescribeUrl(base) + ": " + fault);
    return;
  }
  // Two services because each has its own answer limit: 1 << 20 = 1048576 bytes for the catalogue,
  // the signature file's own limit for the other. The callbacks capture the shared pointers to
  // keep the services alive until the answers arrive.
  auto service = std::make_shared<GameRestService>();
  service->BaseUrl = base;
  service->MaxAnswerBytes = kMaxCatalogueBytes;
  auto signatureService = std::make_shared<GameRestService>();
  signatureService->BaseUrl = base;
  signatureService->MaxAnswerBytes = ContentTrust::kMaxSignatureFileBytes;
  const std::string key = ContentTrust::PublisherKey();
  engine::Ref<MoreDinosCard> self(this);
  auto fail = [self](const std::exception& e) {
    if (MoreDinosCard* me = self.Get()) me->Fail(e.what());
  };
  const std::string endpoint = catalogueEndpoint;
  service->GetText(endpoint, false)
      .Then([self, service, signatureService, base, key, endpoint, fail](const std::string& text) {
        if (!self.Get()) return;
        // The signature is asked for only once the catalogue has arrived. Without it the fetch
        // ends in Fail, and the text is never parsed.
        signatureService->GetText(endpoint + ContentTrust::kSignatureSuffix, false)
            .Then([self, signatureService, base, key, text](const std::string& signature) {
              if (MoreDinosCard* me = self.Get()) me->Read(text, signature, key, base);
            })
            .Catch([fail](const std::exception& e) {
              fail(std::runtime_error(std::string("catalogue: no signature: ") + e.what()));
            });
      })
      .Catch(fail);
}

void MoreDinosCard::Read(const std::string& text, const std::string& signature,
                         const std::string& key, const std::string& base) {
  if (state_ != State::Busy) return;
  // Checking and parsing up to a megabyte is no work for a frame.
  TaskController* tasks = TaskController::Instance();
  if (!tasks) return;  // the run is ending
  // The task holds the inbox itself, not the controller, and posts its result through it.
  std::shared_ptr<TaskController::Inbox> inbox = tasks->MainThreadInbox();
  engine::Ref<MoreDinosCard> self(this);
  tasks->RunOnBackground([self, inbox, text, signature, key, base] {
    // The task works on copies and its own catalogue, and leaves the card alone; only the posted
    // call looks self up. An exception is carried over as text, where an empty fault means the
    // catalogue is good.
    auto catalogue = std::make_shared<ContentCatalogue>();
    std::string fault;
    try {
      *catalogue = ContentTrust::ReadCatalogue(text, signature, key);
    } catch (const std::exception& e) {
      fault = e.what();
    }
    const bool posted = inbox->Post([self, catalogue, fault, base] {
      MoreDinosCard* me = self.Get();
      if (!me) return;
      if (fault.empty())
        me->Queue(*catalogue, base);
      else
        me->Fail(fault);
    });
    (void)posted;  // the run is ending: nothing was changed yet
  });
}

// Compares the stored list with what is installed now. The first listed pack that is missing, has
// another id at its index or is a newer version gives New; an installed pack one day older than
// its entry is enough. An empty list gives Done.
MoreDinosCard::State MoreDinosCard::KnownState() const {
  JsonDocument<KnownPacks> known(kKnownDocument);
  if (!known.Exists()) return State::Ready;
  for (const KnownPack& pack : known.data.packs) {
    if (packaged_.count(pack.index)) continue;  // never one of ours
    const ContentPack* here = ContentPacks::Find(pack.index);
    if (!here || here->id != pack.id || here->updatedAt < pack.updatedAt) return State::New;
  }
  return State::Done;
}

void MoreDinosCard::Remember(const ContentCatalogue& catalogue) const {
  KnownPacks known;
  for (const ContentPack& pack : catalogue.packs)
    known.packs.push_back({pack.id, pack.index, pack.updatedAt});
  // A failed save is only logged: the fetch goes on, and just what the card shows after a restart
  // depends on this document.
  try {
    JsonDocument<KnownPacks>(kKnownDocument).Save(known);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("content: what the catalogue lists not saved: ") + e.what());
  }
}

void MoreDinosCard::Queue(const ContentCatalogue& catalogue, const std::string& base) {
  // Saved before any entry is judged, so a pack refused below is still listed and the card shows
  // New after a restart.
  Remember(catalogue);
  // Indexes and ids in use, growing with each accepted entry. With 0 to 9 packaged and 12
  // installed, accepting a new 13 adds it, so a second entry with 13 meets a set that already
  // holds it.
  std::set<int> taken = packaged_;
  std::set<std::string> ids;
  for (int index : ContentPacks::Indexes()) {
    taken.insert(index);
    ids.insert(ContentPacks::Find(index)->id);
  }
  pending_.clear();
  downloadErrors_.clear();
  AssetDownloader* downloader = AssetDownloader::Instance();
  for (const ContentPack& pack : catalogue.packs) {
    const ContentPack* here = ContentPacks::Find(pack.index);
    // An update needs the same index and the same id. Another id at an installed index is not one:
    // it goes on to CheckEntry with that index still taken.
    const bool update = here && here->id == pack.id && here->updatedAt < pack.updatedAt;
    if (here && here->id == pack.id && !update) continue;
    try {
      // An update may keep its own index and id.
      std::set<int> takenHere = taken;
      std::set<std::string> idsHere = ids;
      if (update) {
        takenHere.erase(pack.index);
        idsHere.erase(pack.id);
      }
      PackCheck::CheckEntry(pack, takenHere, idsHere);
      // The cache writes into the folder; it does not make it.
      std::filesystem::create_directories(
          std::filesystem::path(FileUtils::GetLocalFilePath(PackCheck::IncomingPath(pack)))
              .parent_path());
      AssetDownloader::DownloadableAsset asset(base + "/packs/" + pack.id + ".json",
                                               PackCheck::IncomingPath(pack), pack.updatedAt);
      // No more than announced reaches the disk, and none of it memory.
      asset.setMaxBytes(pack.size);
      engine::Ref<MoreDinosCard> self(this);
      // Kept by pack id, since the run as a whole does not tell which file failed; Downloaded
      // turns each message into that pack's fault.
      downloader->Add(asset).Catch([self, id = pack.id](const std::exception& e) {
        if (MoreDinosCard* me = self.Get()) me->downloadErrors_[id] = e.what();
      });
    } catch (const std::exception& e) {
      // A refused entry costs only itself. It never reaches pending_, and the loop goes on with
      // the next.
      LeaveOut(e.what());
      continue;
    }
    taken.insert(pack.index);
    ids.insert(pack.id);
    pending_.push_back(pack);
  }
  // Nothing to download: Finish shows Done if all is up to date, or Fault if entries were refused
  // above.
  if (pending_.empty()) {
    Finish();
    return;
  }
  engine::Ref<MoreDinosCard> self(this);
  // Whether a failed file resolves or rejects the run, each pack's own
  // outcome decides.
  downloader->Download()
      .Progress([self](float p) {
        if (MoreDinosCard* me = self.Get()) me->SetProgress(p);
      })
      .Then([self] {
        if (MoreDinosCard* me = self.Get()) me->Downloaded();
      })
      .Catch([self](const std::exception&) {
        if (MoreDinosCard* me = self.Get()) me->Downloaded();
      });
}

void MoreDinosCard::Downloaded() {
  if (state_ != State::Busy) return;
  std::vector<Checked> jobs;
  // Each pending pack becomes a job with its own copy of the entry, so pending_ can be emptied. A
  // failed download enters with its fault already set, and the task then skips its file.
  for (const ContentPack& pack : pending_) {
    Checked job{pack, {}, {}};
    if (auto it = downloadErrors_.find(pack.id); it != downloadErrors_.end())
      job.fault = PackCheck::Name(pack) + ": not downloaded: " + it->second;
    jobs.push_back(std::move(job));
  }
  pending_.clear();
  // paths runs parallel to jobs, the same i for both, and is worked out before the task starts.
  std::vector<std::string> paths;
  for (const Checked& job : jobs)
    paths.push_back(FileUtils::GetLocalFilePath(PackCheck::IncomingPath(job.pack)));
  const PackCheck::Origin publisher = PackCheck::Publisher();
  // Reading, digesting and parsing up to 16 MB a pack is no work for a frame.
  TaskController* tasks = TaskController::Instance();
  std::shared_ptr<TaskController::Inbox> inbox = tasks->MainThreadInbox();
  engine::Ref<MoreDinosCard> self(this);
  tasks->RunOnBackground(
      [self, inbox, publisher, jobs = std::move(jobs), paths = std::move(paths)]() mutable {
        for (size_t i = 0; i < jobs.size(); ++i) {
          if (!jobs[i].fault.empty()) continue;
          try {
            jobs[i].content = PackCheck::CheckFileAt(jobs[i].pack, paths[i], publisher);
          } catch (const std::exception& e) {
            jobs[i].fault = e.what();
          }
        }
        // A shared list lets the posted call carry the checked contents without copying them.
        auto checked = std::make_shared<std::vector<Checked>>(std::move(jobs));
        const bool posted = inbox->Post([self, checked] {
          if (MoreDinosCard* me = self.Get()) {
            me->Install(std::move(*checked));
          } else {
            // With the card gone nobody will install these, so the files that came in are deleted.
            for (const Checked& c : *checked) ContentPacks::DeleteIncoming(c.pack);
          }
        });
        (void)posted;  // the run is ending: the next start clears what came in
      });
}

// Packs stand alone here: a fault from the download, the check or the installing itself ends at
// the same two lines below, and the next pack still gets its turn.
void MoreDinosCard::Install(std::vector<Checked> checked) {
  for (Checked& c : checked) {
    if (c.fault.empty()) {
      try {
        ContentPacks::Install(c.pack, std::move(c.content));
        AddCard(c.pack.index);
        continue;
      } catch (const std::exception& e) {
        c.fault = PackCheck::Name(c.pack) + ": not installed: " + e.what();
      }
    }
    LeaveOut(c.fault);
    ContentPacks::DeleteIncoming(c.pack);
  }
  Finish();
}

// logged_ goes on counting past the limit, which Finish relies on: of 5 left-out packs 3 are
// logged one by one, and Finish reports 5 - 3 = 2 more.
void MoreDinosCard::LeaveOut(const std::string& what) {
  ++faults_;
  if (++logged_ <= kLoggedFaults)
    engine::Log::Warning("content: " + what + "; the pack is left out");
}

// Ends a fetch before anything was queued. Leaving Busy lets the next tap try again.
void MoreDinosCard::Fail(const std::string& what) {
  engine::Log::Warning("content: the catalogue was not read: " + engine::Log::Excerpt(what, 512));
  ++faults_;
  pending_.clear();
  SetState(State::Fault);
}

void MoreDinosCard::Finish() {
  if (logged_ > kLoggedFaults)
    engine::Log::Warning("content: " + std::to_string(logged_ - kLoggedFaults) +
                         " more packs were left out (not each logged)");
  // The grid is laid out once for the whole batch, as AddCard does not do it.
  Layout();
  if (ProgressBadges* b = badges.Get()) b->Refresh();
  SetProgress(1.f);
  // One left-out pack is enough for Fault, even if others were installed.
  SetState(faults_ > 0 ? State::Fault : State::Done);
}

// The name is the key: index 7 makes "Dino7" with the picture "THUMB_7", and a child of that name
// makes the call do nothing, so it may be repeated. Callers lay the grid out afterwards.
void MoreDinosCard::AddCard(int index) {
  engine::SceneObject* container = Container();
  const std::string name = "Dino" + std::to_string(index);
  if (!container || container->Find(name)) return;
  engine::SceneObject* card = engine::SceneObject::Create(name, container);
  card->AddComponent<engine::RectTransform>();
  auto* image = card->AddComponent<engine::Image>();
  const std::string thumb = "THUMB_" + std::to_string(index);
  engine::SpriteHandle sprite = ContentPacks::Sprite(thumb);
  // A downloaded pack's thumbnail wins; a drawing made here is asked for only if there is none.
  image->SetSprite(sprite ? sprite : PicturePacks::Sprite(thumb));
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(true);
  card->AddComponent<engine::Button>();
  auto* select = card->AddComponent<SelectDinoButtonAction>();
  select->action = MainButtonAction::Actions::ShowGame;
  // Loaded reads this index back through SelectOf to decide whether the card may stay.
  select->desenhoIndex = index;
  card->AddComponent<SFXButtonAction>();
}

void MoreDinosCard::AddMadeCard(int index) {
  engine::SceneObject* container = Container();
  if (!container) return;
  // A card already there only gets its new thumbnail, and AddCard then returns at once; otherwise
  // AddCard makes it, picture included.
  if (engine::SceneObject* card = container->Find("Dino" + std::to_string(index)))
    if (auto* image = card->GetComponent<engine::Image>())
      image->SetSprite(PicturePacks::Sprite("THUMB_" + std::to_string(index)));
  AddCard(index);
  Layout();
  if (ProgressBadges* b = badges.Get()) b->Refresh();
}

void MoreDinosCard::RemoveCard(int index) {
  engine::SceneObject* container = Container();
  engine::SceneObject* card = container ? container->Find("Dino" + std::to_string(index)) : nullptr;
  if (!card) return;
  // Out of the grid at once: the pages must not lay it out again.
  if (engine::Runtime* rt = GetRuntime()) rt->DestroyImmediate(card);
  Layout();
}

void MoreDinosCard::Layout() {
  engine::SceneObject* container = Container();
  if (!container) return;
  CardPages* pages = container->GetComponent<CardPages>();
  // The pages component is added on first use, so the scene need not provide one.
  if (!pages) pages = container->AddComponent<CardPages>();
  pages->Layout();
}

void MoreDinosCard::SetState(State state) {
  state_ = state;
  if (engine::Image* image = face.Get()) {
    switch (state) {
      case State::Busy:
        image->SetSprite(waitSprite);
        break;
      case State::Fault:
        image->SetSprite(faultSprite);
        break;
      case State::Done:
        image->SetSprite(doneSprite);
        break;
      case State::New:
        image->SetSprite(newSprite);
        break;
      // Ready comes here, and so would Hidden.
      default:
        image->SetSprite(moreSprite);
        break;
    }
  }
  if (engine::SceneObject* b = bar.Get()) b->SetActive(state == State::Busy);
}

void MoreDinosCard::SetProgress(float progress) {
  progress_ = std::clamp(progress, 0.f, 1.f);
  // The right anchor is a share of the parent's width: 0.25 puts the fill's edge a quarter of the
  // way across.
  if (engine::RectTransform* rt = fill.Get()) rt->SetAnchorMax({progress_, 1.f});
}

}  // namespace dino
