// Many drawings on the selection screen: the cards keep the size they have
// with the packaged drawings and the screen pages, on phones and tablets,
// landscape and portrait.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "GameRun.h"
#include "ScreenRect.h"
#include "engine/core/SceneObject.h"
#include "engine/net/Sha256.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/CardPages.h"
#include "game/MoreDinosCard.h"
#include "game/SelectDinoButtonAction.h"
#include "support/TestPublisher.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A data folder holding `drawings` - 6 installed packs, copies of a built
// pack under new indexes signed by a publisher its settings trust; removed at
// the end.
struct ManyDrawings {
  // A folder of its own each: the settings (the key trusted) are read again.
  fs::path data = fs::temp_directory_path() /
                  ("dino-pages-" + std::to_string(::getpid()) + "-" + std::to_string(Count()++));
  test_support::TestPublisher publisher;
  static int& Count() {
    static int n = 0;
    return n;
  }
  explicit ManyDrawings(int drawings) {
    fs::remove_all(data);
    fs::create_directories(data / "content");
    const nlohmann::json model =
        nlohmann::json::parse(ReadAll(fs::path(DINO_TEST_CONTENT_DIR) / "catalogue.json"));
    const nlohmann::json& entry = model["packs"][0];
    const int from = entry["index"];
    const nlohmann::json pack = nlohmann::json::parse(ReadAll(
        fs::path(DINO_TEST_CONTENT_DIR) / "packs" / (entry["id"].get<std::string>() + ".json")));
    nlohmann::json list{{"packs", nlohmann::json::array()}};
    for (int d = 7; d <= drawings; ++d) {
      nlohmann::json copy = pack;
      copy["index"] = d;
      for (auto& record : copy["layout"]["drawings"])
        if (record.contains("index")) record["index"] = d;
      nlohmann::json pictures = nlohmann::json::object();
      const std::string old = "_" + std::to_string(from), now = "_" + std::to_string(d);
      for (auto& [name, svg] : pack["pictures"].items()) {
        std::string renamed = name;
        renamed.replace(renamed.find(old), old.size(), now);
        pictures[renamed] = svg;
      }
      copy["pictures"] = pictures;
      const std::string text = copy.dump();
      const std::string id = "copy-" + std::to_string(d);
      std::ofstream(data / "content" / (id + ".json"), std::ios::binary) << text;
      nlohmann::json e = entry;
      e["id"] = id;
      e["index"] = d;
      e["size"] = text.size();
      e["sha256"] = engine::Sha256::Hex(text);
      e["signature"] = publisher.Sign(text);
      list["packs"].push_back(e);
    }
    std::ofstream(data / "content.json") << list.dump();
    std::ofstream(data / "settings.json")
        << nlohmann::json{{"CONTENT_PUBLIC_KEY", publisher.PublicKey()}}.dump();
  }
  ~ManyDrawings() {
    DataFolder::ClearOverride();
    fs::remove_all(data);
  }
};

constexpr const char* kCards = "SelecaoCanvas/Cards";

dino::CardPages* Pages(GameRun& run) { return run.Find(kCards)->GetComponent<dino::CardPages>(); }

// The drawings' cards shown now, by index.
std::vector<std::pair<int, SceneObject*>> Shown(GameRun& run) {
  std::vector<std::pair<int, SceneObject*>> out;
  for (SceneObject* c : run.Find(kCards)->Children())
    if (auto* s = c->GetComponent<dino::SelectDinoButtonAction>(); s && c->ActiveInHierarchy())
      out.emplace_back(s->desenhoIndex, c);
  return out;
}

// The smallest card with the packaged drawings only, on that screen.
glm::vec2 NormalCardSize(glm::ivec2 screen) {
  ManyDrawings none(6);
  GameRun run(screen, none.data.string());
  run.ReachSelection();
  glm::vec2 smallest(1e9f);
  for (auto& [d, card] : Shown(run)) smallest = glm::min(smallest, RectOnScreen(card).Size());
  EXPECT_EQ(Shown(run).size(), 6u);
  return smallest;
}

// Everything a finger may hit on the page: on screen, clear of each other,
// each card at least `normal`.
void ExpectUsablePage(GameRun& run, glm::vec2 normal) {
  glm::vec2 screen(run.world->runtime().ScreenSize());
  std::vector<std::pair<std::string, ScreenRect>> hits;
  for (auto& [d, card] : Shown(run)) {
    ScreenRect r = RectOnScreen(card);
    EXPECT_GE(r.Size().x, normal.x - 0.5f) << "Dino" << d;
    EXPECT_GE(r.Size().y, normal.y - 0.5f) << "Dino" << d;
    hits.emplace_back("Dino" + std::to_string(d), r);
  }
  for (const char* other : {"Cards/PreviousPage", "Cards/NextPage", "Cards/MoreDinos", "Levels",
                            "BackButton", "InstructionsButton"}) {
    SceneObject* o = run.Find(std::string("SelecaoCanvas/") + other);
    ASSERT_NE(o, nullptr) << other;
    if (o->ActiveInHierarchy()) hits.emplace_back(other, RectOnScreen(o));
  }
  for (size_t i = 0; i < hits.size(); ++i) {
    EXPECT_TRUE(hits[i].second.Inside(screen)) << hits[i].first << " is off screen";
    for (size_t j = i + 1; j < hits.size(); ++j)
      EXPECT_FALSE(hits[i].second.Overlaps(hits[j].second))
          << hits[i].first << " overlaps " << hits[j].first;
  }
}

TEST(CardPages, ManyDrawingsPageAtTheirNormalSizeAndEachPlaysFromItsPage) {
  const glm::ivec2 screens[] = {{1920, 1080}, {1080, 1920}, {2048, 1536}, {1536, 2048}};
  for (glm::ivec2 screen : screens) {
    const glm::vec2 normal = NormalCardSize(screen);
    for (int drawings : {40, 99}) {
      SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y) + ", " +
                   std::to_string(drawings) + " drawings");
      ManyDrawings many(drawings);
      GameRun run(screen, many.data.string());
      // With a server named, the "more dinosaurs" card is on every page.
      StoredSettings::Instance().SetString(dino::MoreDinosCard::kBaseUrlKey,
                                           drawings == 99 ? "http://127.0.0.1:9" : "");
      run.ReachSelection();
      if (drawings == 99) {
        ASSERT_TRUE(run.Find("SelecaoCanvas/Cards/MoreDinos")->ActiveInHierarchy());
      }
      ASSERT_GT(Pages(run)->Pages(), 1);
      EXPECT_FALSE(run.Find("SelecaoCanvas/Cards/PreviousPage")->ActiveInHierarchy());
      // Forward through every page, each card seen once, then back to the first.
      std::set<int> seen;
      for (int page = 0;; ++page) {
        ExpectUsablePage(run, normal);
        for (auto& [d, card] : Shown(run)) EXPECT_TRUE(seen.insert(d).second) << "Dino" << d;
        EXPECT_EQ(run.Find("SelecaoCanvas/Cards/MoreDinos")->ActiveInHierarchy(), drawings == 99);
        if (!run.Find("SelecaoCanvas/Cards/NextPage")->ActiveInHierarchy()) break;
        run.Tap("SelecaoCanvas/Cards/NextPage");
        run.Run(0.2f);
      }
      EXPECT_EQ(static_cast<int>(seen.size()), drawings);
      EXPECT_EQ(Pages(run)->Page(), Pages(run)->Pages() - 1);
      const int last = Pages(run)->Pages() - 1;
      for (int page = last; page > 1; --page) {
        run.Tap("SelecaoCanvas/Cards/PreviousPage");
        run.Run(0.2f);
      }
      ASSERT_EQ(Pages(run)->Page(), 1);
      // A card of the second page plays; coming back shows that page.
      const int d = Shown(run).back().first;
      run.Tap("SelecaoCanvas/Cards/Dino" + std::to_string(d));
      run.Run(0.4f);
      ASSERT_TRUE(run.Current<dino::MainGameState>());
      EXPECT_EQ(run.Controller()->desenhoIndex, d);
      run.OpenMenu();
      run.Tap("MenuCanvas/FloatingMenu/Panel/BackButton");
      run.Run(0.6f);
      ASSERT_TRUE(run.Current<dino::MainSelecaoState>());
      EXPECT_EQ(Pages(run)->Page(), 1);
      EXPECT_TRUE(run.Find("SelecaoCanvas/Cards/Dino" + std::to_string(d))->ActiveInHierarchy());
    }
  }
}

}  // namespace
}  // namespace e2e
