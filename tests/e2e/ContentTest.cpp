// New dinosaurs from a content server on 127.0.0.1: the signed catalogue is
// read, the signed packs come with a rising progress bar, the new cards play
// to the congratulation panel and are there after a restart; every fault
// (a forged or missing signature among them) leaves the game as it was, with
// the card's red cross.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/net/Sha256.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Image.h"
#include "game/ContentPacks.h"
#include "game/DrawingSprites.h"
#include "game/MoreDinosCard.h"
#include "game/PecaControll.h"
#include "game/PlaceHighlight.h"
#include "game/SelectDinoButtonAction.h"
#include "support/LocalServer.h"
#include "support/TestPublisher.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Card = dino::MoreDinosCard;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteAll(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// A copy of the build's content folder, signed again by a publisher of the
// test's own, to be spoiled by a test, and its own data folder, both removed
// at the end. A new path each time: the settings a test stored (the server's
// address) are not what the next one reads.
struct Served {
  testing_support::TempFolder folder{"dino-content-"};
  fs::path root = folder.path();
  fs::path site = root / "site";
  fs::path data = root / "data";
  test_support::TestPublisher publisher;
  Served() {
    fs::create_directories(data);
    fs::copy(DINO_TEST_CONTENT_DIR, site, fs::copy_options::recursive);
    nlohmann::json c = Catalogue();
    for (auto& p : c["packs"])
      p["signature"] = publisher.Sign(ReadAll(PackFile(p["id"].get<std::string>())));
    SetCatalogue(c);
  }
  ~Served() { DataFolder::ClearOverride(); }
  nlohmann::json Catalogue() { return nlohmann::json::parse(ReadAll(site / "catalogue.json")); }
  // Written and signed.
  void SetCatalogue(const nlohmann::json& c) {
    const std::string text = c.dump(1);
    WriteAll(site / "catalogue.json", text);
    WriteAll(site / "catalogue.json.sig", publisher.Sign(text) + "\n");
  }
  fs::path PackFile(const std::string& pack) { return site / "packs" / (pack + ".json"); }
  nlohmann::json Pack(const std::string& pack) {
    return nlohmann::json::parse(ReadAll(PackFile(pack)));
  }
  // Replaces a pack file and its entry's size, digest and signature.
  void Rewrite(const std::string& pack, const nlohmann::json& content) {
    const std::string text = content.dump();
    WriteAll(PackFile(pack), text);
    nlohmann::json c = Catalogue();
    for (auto& p : c["packs"])
      if (p["id"] == pack) {
        p["size"] = text.size();
        p["sha256"] = engine::Sha256::Hex(text);
        p["signature"] = publisher.Sign(text);
      }
    SetCatalogue(c);
  }
  // Changes the first pack's entry, the catalogue signed again.
  void SetEntry(const char* key, const nlohmann::json& value) {
    nlohmann::json c = Catalogue();
    if (value.is_null())
      c["packs"][0].erase(key);
    else
      c["packs"][0][key] = value;
    SetCatalogue(c);
  }
  void OnlyPack(const std::string& id) {
    nlohmann::json c = Catalogue(), kept = nlohmann::json::array();
    for (auto& p : c["packs"])
      if (p["id"] == id) kept.push_back(p);
    c["packs"] = kept;
    SetCatalogue(c);
  }
};

// The served folder as the content server's site, on loopback.
struct SiteServer : net_test::LocalServer {
  explicit SiteServer(const Served& served)
      : LocalServer([&](httplib::Server& s) { s.set_mount_point("/", served.site.string()); }) {}
};

struct ContentRun : GameRun {
  explicit ContentRun(const Served& served, const std::string& baseUrl)
      : GameRun({1920, 1080}, served.data.string()) {
    served.publisher.Trust();
    if (!baseUrl.empty()) StoredSettings::Instance().SetString(Card::kBaseUrlKey, baseUrl);
    StoredSettings::Instance().SetInt("REST_STALL_TIMEOUT_MS", 1000);
    StoredSettings::Instance().SetInt("REST_CONNECT_TIMEOUT_MS", 1500);
    ReachSelection();
  }
  Card* More() {
    SceneObject* o = Find("SelecaoCanvas/Cards/MoreDinos");
    return o ? o->GetComponent<Card>() : nullptr;
  }
  // Taps the card and steps until it is done, noting the bar's progress.
  std::vector<float> Fetch() {
    Tap("SelecaoCanvas/Cards/MoreDinos");
    std::vector<float> seen;
    world->StepUntil(
        [&] {
          seen.push_back(More()->Progress());
          return More()->GetState() != Card::State::Busy;
        },
        // A 13 MB pack read, digested, verified and parsed under the
        // sanitizers takes its time; a quick fetch ends the wait at once.
        15000);
    return seen;
  }
  int DrawingCards() {
    int n = 0;
    for (SceneObject* c : Find("SelecaoCanvas/Cards")->Children())
      if (c->GetComponent<dino::SelectDinoButtonAction>()) ++n;
    return n;
  }
  std::string FaceOf() {
    return Find("SelecaoCanvas/Cards/MoreDinos")->GetComponent<Image>()->Sprite()->name;
  }
};

void PlayRound(GameRun& run, int d) {
  run.TapCard(d);
  run.Run(0.4f);
  ASSERT_TRUE(run.Current<dino::MainGameState>());
  EXPECT_EQ(run.Game()->pecas[0].Get()->GetComponent<Image>()->Sprite()->name,
            "DESENHO_" + std::to_string(d) + "_01");
  for (int i = 0; i < 10; ++i) run.PlaceMarked();
  run.Run(1.f);  // the finished dinosaur's moment, then the panel
  ASSERT_TRUE(run.Find("GameCanvas/Parabens")->ActiveInHierarchy());
  run.Tap("GameCanvas/Parabens/ChooseButton");
  run.Run(0.4f);
  ASSERT_TRUE(run.Current<dino::MainSelecaoState>());
}

TEST(Content, WithoutAServerTheCardIsHiddenAndTheCardsStayAsDesigned) {
  Served served;
  ContentRun run(served, "");
  EXPECT_FALSE(run.Find("SelecaoCanvas/Cards/MoreDinos")->ActiveSelf());
  EXPECT_EQ(run.DrawingCards(), 6);
}

TEST(Content, TwoPacksComeWithARisingBarAndTheirCardsPlayAndStayAfterARestart) {
  Served served;
  SiteServer server(served);
  {
    ContentRun run(served, server.Url(""));
    ASSERT_NE(run.More(), nullptr);
    EXPECT_EQ(run.FaceOf(), "MORE_MORE");
    std::vector<float> seen = run.Fetch();
    ASSERT_EQ(run.More()->GetState(), Card::State::Done) << run.More()->Faults();
    EXPECT_EQ(run.FaceOf(), "MORE_DONE");
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(
        std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.2f && p < 0.8f; }));
    EXPECT_FLOAT_EQ(seen.back(), 1.f);
    EXPECT_EQ(run.DrawingCards(), 8);
    for (int d : {7, 8}) {
      SCOPED_TRACE("drawing " + std::to_string(d));
      SceneObject* card = run.Find("SelecaoCanvas/Cards/Dino" + std::to_string(d));
      ASSERT_NE(card, nullptr);
      run.ExpectOnScreen(run.ScreenOf(card), card->Name());
      PlayRound(run, d);
    }
    // Finished: starred like the packaged ones.
    EXPECT_NE(run.Find("SelecaoCanvas/Cards/Dino7/Star"), nullptr);
    // Asked again, nothing new: nothing is fetched.
    run.Fetch();
    EXPECT_EQ(run.More()->GetState(), Card::State::Done);
  }
  ContentRun again(served, server.Url(""));
  EXPECT_EQ(again.DrawingCards(), 8);
  PlayRound(again, 8);
}

// The marked place of drawing `d` glows in its piece's shape, from the pack.
void ExpectPackGlow(GameRun& run, int d) {
  SCOPED_TRACE("drawing " + std::to_string(d));
  run.TapCard(d);
  run.Run(0.4f);
  ASSERT_TRUE(run.Current<dino::MainGameState>());
  for (int placed = 0; placed < 2; ++placed) {
    int n = run.Drawer()->numeroSorteado;
    auto* mark =
        run.Game()->pecasFinais[static_cast<size_t>(n - 1)]->GetComponent<dino::PlaceHighlight>();
    ASSERT_NE(mark, nullptr);
    Image* glow = mark->glow.Get();
    ASSERT_TRUE(glow && glow->Sprite()) << "a plain rectangle marks place " << n;
    EXPECT_EQ(glow->Sprite()->name, dino::DrawingSprites::GlowName(d, n - 1));
    run.PlaceMarked();
  }
  run.world->KeyPress(true);
  run.Step();
  run.Run(0.5f);
  ASSERT_TRUE(run.Current<dino::MainSelecaoState>());
}

TEST(Content, DownloadedDrawingsMarkTheirPlacesWithTheirGlowInTheSessionAndAfterARestart) {
  Served served;
  SiteServer server(served);
  {
    ContentRun run(served, server.Url(""));
    run.Fetch();
    ASSERT_EQ(run.More()->GetState(), Card::State::Done) << run.More()->Faults();
    for (int d : {7, 8}) ExpectPackGlow(run, d);
  }
  ContentRun again(served, server.Url(""));
  for (int d : {7, 8}) ExpectPackGlow(again, d);
}

TEST(Content, AfterARestartTheCardShowsWhatItKnowsAndACrossWhenTheServerIsDown) {
  Served served;
  const std::string good = ReadAll(served.PackFile("club-tail"));
  std::string bad = good;
  bad[bad.size() / 2] ^= 0x20;
  WriteAll(served.PackFile("club-tail"), bad);
  SiteServer server(served);
  {
    ContentRun run(served, server.Url(""));
    run.Fetch();
    EXPECT_EQ(run.More()->GetState(), Card::State::Fault) << "club-tail came damaged";
    EXPECT_EQ(run.DrawingCards(), 7);
  }
  {
    // It knows one is still to fetch.
    ContentRun run(served, server.Url(""));
    EXPECT_EQ(run.More()->GetState(), Card::State::New);
    EXPECT_EQ(run.FaceOf(), "MORE_NEW");
    WriteAll(served.PackFile("club-tail"), good);
    run.Fetch();
    EXPECT_EQ(run.More()->GetState(), Card::State::Done) << run.More()->Faults();
    EXPECT_EQ(run.DrawingCards(), 8);
  }
  {
    // Everything it knows of is here.
    ContentRun run(served, server.Url(""));
    EXPECT_EQ(run.More()->GetState(), Card::State::Done);
    EXPECT_EQ(run.FaceOf(), "MORE_DONE");
  }
  // The server gone: the card says what it knew until a tap finds it gone.
  ContentRun run(served, "http://127.0.0.1:" + std::to_string(net_test::ClosedPort()));
  EXPECT_EQ(run.FaceOf(), "MORE_DONE");
  run.Fetch();
  EXPECT_EQ(run.More()->GetState(), Card::State::Fault);
  EXPECT_EQ(run.FaceOf(), "MORE_FAULT");
  EXPECT_EQ(run.DrawingCards(), 8);
}

TEST(Content, ADownloadedDrawingsLookAlikesFitEachOthersPlacesAndOldPacksWithoutThemStillLoad) {
  Served served;
  // A pack written before packs carried their look-alikes.
  nlohmann::json old = served.Pack("sail-back");
  old["layout"]["drawings"][0].erase("alike");
  served.Rewrite("sail-back", old);
  SiteServer server(served);
  ContentRun run(served, server.Url(""));
  run.Fetch();
  ASSERT_EQ(run.More()->GetState(), Card::State::Done) << run.More()->Faults();
  EXPECT_EQ(run.DrawingCards(), 8);

  // Club-tail's four legs: the same shape but for a slight bend.
  run.TapCard(8);
  run.Run(0.4f);
  ASSERT_TRUE(run.Current<dino::MainGameState>());
  dino::MainGameState* game = run.Game();
  const std::vector<int> legs = {7, 8, 9, 10};
  int swaps = 0;
  for (int placed = 0; placed < 10; ++placed) {
    const int n = run.Drawer()->numeroSorteado;
    size_t use = static_cast<size_t>(n - 1);
    if (std::find(legs.begin(), legs.end(), n) != legs.end())
      for (int other : legs) {
        SceneObject* p = game->pecas[static_cast<size_t>(other - 1)].Get();
        if (other != n && p->ActiveSelf() && !p->GetComponent<dino::PecaControll>()->estaNoLugar) {
          use = static_cast<size_t>(other - 1);
          ++swaps;
          break;
        }
      }
    SceneObject* piece = game->pecas[use].Get();
    run.Drag(piece, run.ScreenOf(game->pecasFinais[static_cast<size_t>(n - 1)].Get()));
    EXPECT_TRUE(piece->GetComponent<dino::PecaControll>()->estaNoLugar) << "place " << n;
    run.Run(1.2f);
  }
  EXPECT_GE(swaps, 3);
  EXPECT_EQ(run.PlaysOf("error"), 0);
  run.Run(1.f);
  EXPECT_TRUE(run.Find("GameCanvas/Parabens")->ActiveInHierarchy());
  run.Tap("GameCanvas/Parabens/ChooseButton");
  run.Run(0.4f);
  PlayRound(run, 7);  // the old pack plays
}

struct Fault {
  const char* name;
  std::function<void(Served&)> spoil;
  bool serverDown = false;
  bool answer500 = false;
  bool slow = false;
  const char* says = "";       // in a warning, with the pack's name when a pack is at fault
  const char* base = nullptr;  // the server's address instead of the local server's
};

TEST(Content, EachFaultLeavesTheGameAsItWasAndTheCardShowsACross) {
  const Fault faults[] = {
      {"server down", [](Served&) {}, true},
      {"a 500 answer", [](Served&) {}, false, true},
      {"a server that stops answering", [](Served&) {}, false, false, true},
      {"a truncated pack",
       [](Served& s) {
         s.OnlyPack("sail-back");
         std::string text = ReadAll(s.PackFile("sail-back"));
         WriteAll(s.PackFile("sail-back"), text.substr(0, text.size() / 2));
       }},
      {"a pack with nine pieces",
       [](Served& s) {
         s.OnlyPack("sail-back");
         nlohmann::json pack = s.Pack("sail-back");
         pack["layout"]["drawings"][0]["pieces"].erase(9);
         pack["pictures"].erase("DESENHO_7_10");
         s.Rewrite("sail-back", pack);
       }},
      {"a pack whose picture is cut off",
       [](Served& s) {
         s.OnlyPack("sail-back");
         nlohmann::json pack = s.Pack("sail-back");
         std::string svg = pack["pictures"]["DESENHO_7_03"];
         pack["pictures"]["DESENHO_7_03"] = svg.substr(0, svg.size() - 40);
         s.Rewrite("sail-back", pack);
       }},
      {"a picture name that leaves the data folder",
       [](Served& s) {
         s.OnlyPack("sail-back");
         nlohmann::json pack = s.Pack("sail-back");
         pack["pictures"]["../../../escaped"] = pack["pictures"]["DESENHO_7_01"];
         s.Rewrite("sail-back", pack);
       }},
      {"a pack id that leaves the data folder",
       [](Served& s) {
         s.OnlyPack("sail-back");
         nlohmann::json c = s.Catalogue();
         c["packs"][0]["id"] = "../../escaped";
         s.SetCatalogue(c);
       }},
      {"a pack damaged on the way",
       [](Served& s) {
         s.OnlyPack("club-tail");
         std::string text = ReadAll(s.PackFile("club-tail"));
         text[text.size() / 2] ^= 0x20;
         WriteAll(s.PackFile("club-tail"), text);
       },
       false, false, false, "pack 'club-tail': the file is damaged"},
      {"a pack far longer than announced",
       [](Served& s) {
         s.OnlyPack("sail-back");
         WriteAll(s.PackFile("sail-back"),
                  ReadAll(s.PackFile("sail-back")) + std::string(8 << 20, ' '));
       },
       false, false, false, "pack 'sail-back': not downloaded: "},
      {"a pack that is not there",
       [](Served& s) {
         s.OnlyPack("sail-back");
         fs::remove(s.PackFile("sail-back"));
       },
       false, false, false, "HTTP status 404 (not found)"},
      {"a pack with a million keys, of the right size and digest",
       [](Served& s) {
         s.OnlyPack("sail-back");
         nlohmann::json pack = s.Pack("sail-back");
         for (int i = 0; i < 1'000'000; ++i) pack["pictures"]["P" + std::to_string(i)] = "";
         s.Rewrite("sail-back", pack);
       },
       false, false, false, "is not one a drawing has"},
      {"a pack whose signature is not one",
       [](Served& s) {
         s.OnlyPack("sail-back");
         s.SetEntry("signature", "bm90IGEgc2lnbmF0dXJl");
       },
       false, false, false, "pack 'sail-back': the signature is not base64 of 64 bytes"},
      {"a pack without a signature",
       [](Served& s) {
         s.OnlyPack("sail-back");
         s.SetEntry("signature", nullptr);
       },
       false, false, false, "pack 'sail-back': no signature"},
      {"a pack signed by another key",
       [](Served& s) {
         s.OnlyPack("sail-back");
         s.SetEntry("signature",
                    test_support::TestPublisher().Sign(ReadAll(s.PackFile("sail-back"))));
       },
       false, false, false, "pack 'sail-back': the signature does not check"},
      {"a pack with the signature of other bytes",
       [](Served& s) {
         // The publisher's own signature, of the other pack.
         const std::string other = s.publisher.Sign(ReadAll(s.PackFile("club-tail")));
         s.OnlyPack("sail-back");
         s.SetEntry("signature", other);
       },
       false, false, false, "pack 'sail-back': the signature does not check"},
      {"a pack replaced on the server, its entry signed as before",
       [](Served& s) {
         s.OnlyPack("sail-back");
         nlohmann::json c = s.Catalogue();
         nlohmann::json pack = s.Pack("sail-back");
         pack["layout"]["drawings"][0]["width"] = 1;
         const std::string text = pack.dump();
         WriteAll(s.PackFile("sail-back"), text);
         c["packs"][0]["size"] = text.size();
         c["packs"][0]["sha256"] = engine::Sha256::Hex(text);
         s.SetCatalogue(c);
       },
       false, false, false, "pack 'sail-back': the signature does not check"},
      {"a listed SHA-256 of other bytes",
       [](Served& s) {
         s.OnlyPack("sail-back");
         s.SetEntry("sha256", engine::Sha256::Hex("other bytes"));
       },
       false, false, false, "pack 'sail-back': the file is damaged (its SHA-256"},
      {"a catalogue without its signature",
       [](Served& s) { fs::remove(s.site / "catalogue.json.sig"); }, false, false, false,
       "catalogue: no signature: "},
      {"a catalogue signed by another key",
       [](Served& s) {
         WriteAll(s.site / "catalogue.json.sig",
                  test_support::TestPublisher().Sign(ReadAll(s.site / "catalogue.json")));
       },
       false, false, false, "catalogue: the signature does not check"},
      {"a catalogue changed after it was signed",
       [](Served& s) {
         // A pack left out: every entry still signed, the list not.
         const std::string sig = ReadAll(s.site / "catalogue.json.sig");
         s.OnlyPack("club-tail");
         WriteAll(s.site / "catalogue.json.sig", sig);
       },
       false, false, false, "catalogue: the signature does not check"},
      {"a server on plain http elsewhere", [](Served&) {}, false, false, false,
       "http://example.invalid: plain http is only for this machine", "http://example.invalid"},
      {"an index of 2^32 + 7",
       [](Served& s) {
         s.OnlyPack("sail-back");
         nlohmann::json c = s.Catalogue();
         c["packs"][0]["index"] = 4294967303ull;
         s.SetCatalogue(c);
       },
       false, false, false, "out of range"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    Served served;
    fault.spoil(served);
    net_test::LocalServer server([&](httplib::Server& s) {
      if (fault.answer500)
        s.Get("/catalogue.json", [](const httplib::Request&, httplib::Response& r) {
          r.status = 500;
          r.set_content("{\"error\": \"down for maintenance\"}", "application/json");
        });
      else if (fault.slow)
        s.Get("/catalogue.json", [](const httplib::Request&, httplib::Response& r) {
          std::this_thread::sleep_for(std::chrono::milliseconds(3000));  // past the stall limit
          r.set_content("{\"packs\": []}", "application/json");
        });
      else
        s.set_mount_point("/", served.site.string());
    });
    std::string base = fault.base ? std::string(fault.base)
                       : fault.serverDown
                           ? "http://127.0.0.1:" + std::to_string(net_test::ClosedPort())
                           : server.Url("");
    ContentRun run(served, base);
    engine::LogCapture log;
    run.Fetch();
    EXPECT_TRUE(log.Contains(fault.says)) << [&] {
      std::string lines;
      for (const auto& l : log.Lines())
        if (l.level != engine::LogLevel::Info) lines += l.text.substr(0, 300) + "\n";
      return lines;
    }();
    EXPECT_EQ(run.More()->GetState(), Card::State::Fault);
    // Nothing of a refused pack stays, not even what came in.
    EXPECT_TRUE(!fs::exists(served.data / "content/incoming") ||
                fs::is_empty(served.data / "content/incoming"));
    EXPECT_EQ(run.FaceOf(), "MORE_FAULT");
    EXPECT_EQ(run.DrawingCards(), 6);
    EXPECT_TRUE(dino::ContentPacks::Indexes().empty());
    EXPECT_FALSE(fs::exists(served.data / "content" / "sail-back.json"));
    EXPECT_FALSE(fs::exists(served.data / "content" / "club-tail.json"));
    for (const auto& e : fs::recursive_directory_iterator(served.root))
      EXPECT_EQ(e.path().string().find("escaped"), std::string::npos) << e.path();
    // The game goes on: a packaged drawing still plays.
    PlayRound(run, 1);
  }
}

TEST(Content, ADamagedCacheDropsThePackAtTheNextStartAndItCanBeFetchedAgain) {
  Served served;
  SiteServer server(served);
  {
    ContentRun run(served, server.Url(""));
    run.Fetch();
    ASSERT_EQ(run.DrawingCards(), 8);
  }
  fs::path cached = served.data / "content/sail-back.json";
  ASSERT_TRUE(fs::exists(cached));
  std::string text = ReadAll(cached);
  text[text.size() / 3] ^= 0x01;
  WriteAll(cached, text);
  ContentRun again(served, server.Url(""));
  EXPECT_EQ(again.DrawingCards(), 7);
  EXPECT_EQ(again.Find("SelecaoCanvas/Cards/Dino7"), nullptr);
  EXPECT_FALSE(fs::exists(cached));
  again.Fetch();
  EXPECT_EQ(again.More()->GetState(), Card::State::Done);
  EXPECT_EQ(again.DrawingCards(), 8);
}

// Installed packs are checked again at each start, with the key trusted
// then: a pack whose kept signature no longer checks is dropped by name.
TEST(Content, InstalledPacksAreCheckedAgainstThePublishersKeyAtEachStart) {
  Served served;
  SiteServer server(served);
  {
    ContentRun run(served, server.Url(""));
    run.Fetch();
    ASSERT_EQ(run.DrawingCards(), 8);
  }
  // The list's kept signature of club-tail swapped for sail-back's.
  const fs::path list = served.data / "content.json";
  nlohmann::json installed = nlohmann::json::parse(ReadAll(list));
  ASSERT_EQ(installed["packs"].size(), 2u);
  installed["packs"][1]["signature"] = installed["packs"][0]["signature"];
  WriteAll(list, installed.dump());
  {
    engine::LogCapture log;
    ContentRun run(served, server.Url(""));
    EXPECT_EQ(run.DrawingCards(), 7);
    EXPECT_TRUE(log.Contains("the signature does not check"));
  }
  // Another publisher trusted: what the old one signed is dropped.
  engine::LogCapture log;
  DataFolder::SetOverride(served.data.string());
  test_support::TestPublisher().Trust();
  GameRun other({1920, 1080}, served.data.string());
  other.ReachSelection();
  EXPECT_EQ(dino::ContentPacks::Indexes().size(), 0u);
  EXPECT_TRUE(log.Contains("the signature does not check"));
  EXPECT_FALSE(fs::exists(served.data / "content/sail-back.json"));
}

// The check at start runs on a worker: the list is read at once, the packs
// checked before from the same folder stay in use until the check is back,
// and only the last of two reloads lands.
TEST(Content, InstalledPacksAreCheckedOffTheFrameAndTheLastReloadLands) {
  Served served;
  SiteServer server(served);
  ContentRun run(served, server.Url(""));
  run.Fetch();
  ASSERT_EQ(run.DrawingCards(), 8);
  const std::set<int> packaged = {1, 2, 3, 4, 5, 6};
  std::string landed;
  dino::ContentPacks::ReloadInBackground(packaged, [&] { landed += "first "; });
  // Damaged after the list was read: the second check finds it, the first never lands.
  const fs::path cached = served.data / "content/sail-back.json";
  std::string text = ReadAll(cached);
  text[text.size() / 3] ^= 0x01;
  WriteAll(cached, text);
  dino::ContentPacks::ReloadInBackground(packaged, [&] { landed += "second"; });
  EXPECT_TRUE(dino::ContentPacks::Loading());
  EXPECT_EQ(dino::ContentPacks::Indexes(), (std::vector<int>{7, 8}));
  engine::LogCapture log;
  run.world->StepUntil([] { return !dino::ContentPacks::Loading(); }, 2000);
  EXPECT_EQ(landed, "second");
  EXPECT_EQ(dino::ContentPacks::Indexes(), (std::vector<int>{8}));
  EXPECT_TRUE(log.Contains("pack 'sail-back': the file is damaged"));
  EXPECT_FALSE(fs::exists(cached));
}

// A newer pack of the same id replaces the installed one, once it is checked;
// a bad update leaves the installed pack as it was.
TEST(Content, ANewerPackReplacesTheInstalledOneOnlyOnceChecked) {
  Served served;
  served.OnlyPack("sail-back");
  SiteServer server(served);
  const fs::path installed = served.data / "content/sail-back.json";
  auto publish = [&](const nlohmann::json& pack, const char* updatedAt) {
    served.Rewrite("sail-back", pack);
    nlohmann::json c = served.Catalogue();
    c["packs"][0]["updated_at"] = updatedAt;
    served.SetCatalogue(c);
  };
  ContentRun run(served, server.Url(""));
  run.Fetch();
  ASSERT_EQ(run.More()->GetState(), Card::State::Done);
  const std::string first = ReadAll(installed);
  const nlohmann::json original = served.Pack("sail-back");

  nlohmann::json bad = original;
  bad["pictures"].erase("DESENHO_7_10");
  publish(bad, "2099-01-01T00:00:00.000Z");
  run.Fetch();
  EXPECT_EQ(run.More()->GetState(), Card::State::Fault);
  EXPECT_TRUE(ReadAll(installed) == first);
  EXPECT_NE(dino::ContentPacks::Find(7), nullptr);

  // An update signed by someone else: refused by name, the pack as it was.
  nlohmann::json forged = original;
  forged["layout"]["drawings"][0]["width"] = 1;
  publish(forged, "2099-01-01T12:00:00.000Z");
  {
    nlohmann::json c = served.Catalogue();
    c["packs"][0]["signature"] = test_support::TestPublisher().Sign(forged.dump());
    served.SetCatalogue(c);
  }
  {
    engine::LogCapture log;
    run.Fetch();
    EXPECT_TRUE(log.Contains("pack 'sail-back': the signature does not check"));
  }
  EXPECT_EQ(run.More()->GetState(), Card::State::Fault);
  EXPECT_TRUE(ReadAll(installed) == first);
  EXPECT_NE(dino::ContentPacks::Find(7), nullptr);

  nlohmann::json good = original;
  good["layout"]["drawings"][0]["width"] = good["layout"]["drawings"][0]["width"].get<double>() + 1;
  publish(good, "2099-01-02T00:00:00.000Z");
  engine::LogCapture log;
  run.Fetch();
  for (const auto& l : log.Lines())
    if (l.level != engine::LogLevel::Info) ADD_FAILURE() << l.text.substr(0, 300);
  EXPECT_EQ(run.More()->GetState(), Card::State::Done);
  EXPECT_TRUE(ReadAll(installed) == ReadAll(served.PackFile("sail-back")));
  EXPECT_EQ(run.DrawingCards(), 7);
  PlayRound(run, 7);
}

}  // namespace
}  // namespace e2e
