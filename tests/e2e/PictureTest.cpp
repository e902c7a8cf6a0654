// A family's own pictures as drawings: a PNG, a photo with an orientation tag
// and a WebP each become a card after the packaged ones and play to the
// congratulation panel; refused files say why and store nothing; a made
// drawing stays after a restart, can be cut again and removed; a spoiled
// pack is dropped on load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "GameRun.h"
#include "data/JsonUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PictureFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PictureImport.h"
#include "game/PicturePacks.h"
#include "game/SelectDinoButtonAction.h"
#include "support/PictureFixtures.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::PicturePath;
using testing_support::ReadPicture;

// A new path each test, so no settings stored in memory carry over.
struct Folder {
  testing_support::TempFolder folder{"dino-pictures-"};
  fs::path root = folder.path();
  Folder() { fs::create_directories(root / "data"); }
  ~Folder() { DataFolder::ClearOverride(); }
  std::string Data() const { return (root / "data").string(); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const fs::path p = root / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }
  // Files of made drawings in the data folder.
  int MadeFiles() const {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root / "data" / "content", ec))
      n += e.path().filename().string().rfind("picture-", 0) == 0;
    return n;
  }
};

struct PictureRun : GameRun {
  explicit PictureRun(const Folder& f, glm::ivec2 screen = {1920, 1080})
      : GameRun(screen, f.Data()) {}
  dino::PictureImport* Import() {
    return Find("PictureImport")->GetComponent<dino::PictureImport>();
  }
  // Frames until the picture's work (off the main thread) is done.
  void Settle() {
    for (int i = 0; i < 20000 && Import()->Busy(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(Import()->Busy());
  }
  // The picture's drawing index, or 0 when it was refused.
  int ImportNow(const std::string& path) {
    Import()->Import(path);
    Settle();
    return Import()->LastIndex();
  }
  bool RecutNow(int index) {
    const bool queued = Import()->Recut(index);
    Settle();
    return queued && Import()->LastIndex() == index;
  }
  // Page by page, each left to right, top to bottom, as a child reads them.
  std::vector<int> CardOrder() {
    const auto shown = [this](const char* path) {
      SceneObject* o = Find(path);
      return o && o->ActiveInHierarchy();
    };
    while (shown("SelecaoCanvas/Cards/PreviousPage")) {
      Tap("SelecaoCanvas/Cards/PreviousPage");
      Run(0.2f);
    }
    std::vector<int> out;
    for (;;) {
      std::vector<std::pair<glm::vec2, int>> cards;
      for (SceneObject* c : Find("SelecaoCanvas/Cards")->Children())
        if (auto* s = c->GetComponent<dino::SelectDinoButtonAction>())
          if (c->ActiveSelf()) cards.push_back({ScreenOf(c), s->desenhoIndex});
      std::sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) {
        return std::abs(a.first.y - b.first.y) > 1 ? a.first.y > b.first.y : a.first.x < b.first.x;
      });
      for (auto& [p, d] : cards) out.push_back(d);
      if (!shown("SelecaoCanvas/Cards/NextPage")) return out;
      Tap("SelecaoCanvas/Cards/NextPage");
      Run(0.2f);
    }
  }
};

void PlayRound(GameRun& run, int d) {
  run.TapCard(d);
  run.Run(0.4f);
  ASSERT_TRUE(run.Current<dino::MainGameState>());
  EXPECT_EQ(run.Game()->pecas[0].Get()->GetComponent<Image>()->Sprite()->name,
            "DESENHO_" + std::to_string(d) + "_01");
  for (int i = 0; i < 10; ++i) run.PlaceMarked();
  run.Run(1.f);
  ASSERT_TRUE(run.Find("GameCanvas/Parabens")->ActiveInHierarchy());
  run.Tap("GameCanvas/Parabens/ChooseButton");
  run.Run(0.4f);
  ASSERT_TRUE(run.Current<dino::MainSelecaoState>());
}

TEST(Pictures, APngAPhotoTurnedByItsTagAndAWebpPlayToTheEndAfterThePackagedCards) {
  Folder folder;
  const std::string photo =
      folder.Write("photo.jpg", testing_support::WithOrientation(ReadPicture("photo.jpg"), 6));
  {
    PictureRun run(folder);
    run.ReachSelection();
    EXPECT_EQ(run.ImportNow(PicturePath("drawing.png")), 100);
    EXPECT_EQ(run.ImportNow(photo), 101);
    EXPECT_EQ(run.ImportNow(PicturePath("picture.webp")), 102);
    EXPECT_NE(run.Import()->LastNotice().find("puzzle now"), std::string::npos);
    EXPECT_TRUE(run.Find("NoticeCanvas/Notice")->ActiveSelf());
    run.Run(6.5f);
    EXPECT_FALSE(run.Find("NoticeCanvas/Notice")->ActiveSelf());
    const std::vector<int> order = {1, 2, 3, 4, 5, 6, 100, 101, 102};
    EXPECT_EQ(run.CardOrder(), order);
    // The photo stands upright: its pieces together are taller than wide.
    const dino::Json layout = dino::Json::parse(*dino::PicturePacks::LayoutText(101));
    glm::ivec2 lo(1 << 20), hi(-(1 << 20));
    for (const dino::Json& p : layout["drawings"][0]["pieces"]) {
      lo = glm::min(lo, glm::ivec2(p["x"].get<int>(), p["y"].get<int>()));
      hi = glm::max(hi, glm::ivec2(p["x"].get<int>() + p["width"].get<int>(),
                                   p["y"].get<int>() + p["height"].get<int>()));
    }
    EXPECT_LT(hi.x - lo.x, hi.y - lo.y);
    for (int d : {100, 101, 102}) {
      SCOPED_TRACE("drawing " + std::to_string(d));
      run.ExpectOnScreen(run.ScreenOf(run.Find("SelecaoCanvas/Cards/Dino" + std::to_string(d))),
                         "card");
      PlayRound(run, d);
    }
    EXPECT_NE(run.Find("SelecaoCanvas/Cards/Dino101/Star"), nullptr);
  }
  // After a restart, the same cards, checked again, still play.
  PictureRun again(folder);
  again.ReachSelection();
  const std::vector<int> order = {1, 2, 3, 4, 5, 6, 100, 101, 102};
  EXPECT_EQ(again.CardOrder(), order);
  EXPECT_NE(again.Find("SelecaoCanvas/Cards/Dino101/Star"), nullptr);
  PlayRound(again, 102);
}

TEST(Pictures, RefusedFilesSayWhyAndStoreNothingAndTheGamePlaysOn) {
  Folder folder;
  std::vector<uint8_t> png = ReadPicture("drawing.png");
  engine::Pixels dot(1, 1);
  dot.rgba = {255, 0, 0, 255};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"damaged.png", std::vector<uint8_t>(png.begin(), png.begin() + 3000), "damaged"},
      {"notes.jpg", {'d', 'e', 'a', 'r', ' ', 'd', 'i', 'a', 'r', 'y'}, "not a picture"},
      {"empty.png", {}, "empty"},
      {"dot.png", engine::PictureFile::EncodePng(dot), "too small"},
  };
  PictureRun run(folder);
  run.ReachSelection();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run.ImportNow(folder.Write(c.name, c.bytes)), 0);
    EXPECT_NE(run.Import()->LastNotice().find(c.says), std::string::npos)
        << run.Import()->LastNotice();
    EXPECT_NE(
        run.Find("NoticeCanvas/Notice/Text")->GetComponent<engine::Text>()->GetText().find(c.says),
        std::string::npos);
    EXPECT_EQ(folder.MadeFiles(), 0);
    EXPECT_FALSE(fs::exists(fs::path(folder.Data()) / "pictures.json"));
  }
  EXPECT_EQ(run.ImportNow((folder.root / "missing.png").string()), 0);
  const std::vector<int> order = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(run.CardOrder(), order);
  PlayRound(run, 3);
}

TEST(Pictures, AHugePictureIsScaledDownNotRefused) {
  Folder folder;
  // Past the sprite limits on both counts: 8200 wide, 17 million pixels.
  engine::Pixels huge(8200, 2100);
  for (int y = 0; y < huge.height; ++y)
    for (int x = 0; x < huge.width; ++x) {
      uint8_t* p = huge.At(x, y);
      p[0] = uint8_t(x / 33), p[1] = uint8_t(y / 9), p[2] = 128, p[3] = 255;
    }
  const std::string file = folder.Write("huge.png", engine::PictureFile::EncodePng(huge));
  huge = {};
  PictureRun run(folder);
  run.ReachSelection();
  ASSERT_EQ(run.ImportNow(file), 100) << run.Import()->LastNotice();
  PlayRound(run, 100);
}

TEST(Pictures, AnotherCutRemovalAndASpoiledPackOnLoad) {
  Folder folder;
  {
    PictureRun run(folder);
    run.ReachSelection();
    ASSERT_EQ(run.ImportNow(PicturePath("drawing.png")), 100);
    ASSERT_EQ(run.ImportNow(PicturePath("picture.webp")), 101);
    const uint64_t seed = dino::PicturePacks::Seed(100);
    const std::string layout = *dino::PicturePacks::LayoutText(100);
    // The same picture again gives the same cut; another cut differs.
    ASSERT_EQ(run.ImportNow(PicturePath("drawing.png")), 102);
    EXPECT_EQ(dino::PicturePacks::Seed(102), seed);
    EXPECT_TRUE(run.RecutNow(100));
    EXPECT_NE(*dino::PicturePacks::LayoutText(100), layout);
    EXPECT_EQ(folder.MadeFiles(), 6);  // each drawing's pack and picture, the old cut's gone
    PlayRound(run, 100);
    EXPECT_TRUE(run.Import()->Remove(100));
    EXPECT_FALSE(run.Import()->Remove(100));
    run.Step();
    EXPECT_EQ(run.Find("SelecaoCanvas/Cards/Dino100"), nullptr);
    EXPECT_EQ(folder.MadeFiles(), 4);
    const std::vector<int> order = {1, 2, 3, 4, 5, 6, 101, 102};
    EXPECT_EQ(run.CardOrder(), order);
  }
  // A pack changed on disk fails its digest and is dropped, with its files.
  for (const auto& e : fs::directory_iterator(fs::path(folder.Data()) / "content"))
    if (e.path().filename().string().rfind("picture-101-", 0) == 0 &&
        e.path().extension() == ".json")
      std::ofstream(e.path(), std::ios::binary | std::ios::app) << " ";
  PictureRun again(folder);
  again.ReachSelection();
  const std::vector<int> order = {1, 2, 3, 4, 5, 6, 102};
  EXPECT_EQ(again.CardOrder(), order);
  EXPECT_EQ(folder.MadeFiles(), 2);
  // The removed drawing's stars are not handed to a new picture: 100 is
  // skipped while a free index without stars is left.
  EXPECT_EQ(again.ImportNow(PicturePath("picture.webp")), 101);
  EXPECT_EQ(again.ImportNow(PicturePath("picture.webp")), 103);
}

// A drawing listed before digests were SHA-256 keeps loading and is listed
// with one; an entry of the downloaded list naming a made drawing is refused
// and leaves the made drawing's file alone.
TEST(Pictures, AnOldListingStillLoadsAndNoDownloadedEntryPassesForAMadeDrawing) {
  Folder folder;
  {
    PictureRun run(folder);
    run.ReachSelection();
    ASSERT_EQ(run.ImportNow(PicturePath("drawing.png")), 100);
  }
  const fs::path list = fs::path(folder.Data()) / "pictures.json";
  nlohmann::json made = nlohmann::json::parse(std::ifstream(list));
  nlohmann::json& entry = made["packs"][0];
  const std::string sha256 = entry["sha256"];
  entry.erase("sha256");
  entry["md5"] = "0123456789abcdef0123456789abcdef";
  std::ofstream(list) << made.dump();
  nlohmann::json downloaded = {{"packs", nlohmann::json::array({entry})}};
  downloaded["packs"][0]["index"] = 7;
  downloaded["packs"][0].erase("made");
  std::ofstream(fs::path(folder.Data()) / "content.json") << downloaded.dump();

  engine::LogCapture log;
  PictureRun again(folder);
  again.ReachSelection();
  EXPECT_EQ(again.CardOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6, 100}));
  EXPECT_TRUE(log.Contains("pack 'picture-100-0': ids starting with 'picture-'"));
  EXPECT_EQ(folder.MadeFiles(), 2);
  made = nlohmann::json::parse(std::ifstream(list));
  EXPECT_EQ(made["packs"][0]["sha256"], sha256);
  EXPECT_FALSE(made["packs"][0].contains("md5"));
  EXPECT_TRUE(dino::PicturePacks::LayoutText(100).has_value());
}

std::string TextOf(GameRun& run, const std::string& path) {
  return run.Find(path)->GetComponent<engine::Text>()->GetText();
}

TEST(Pictures, TheGrownUpsCornerStepsThroughThePicturesCutsOneAgainAndRemovesOnTheSecondTap) {
  Folder folder;
  PictureRun run(folder);
  run.ReachStartScreen();  // the corner opens from the start screen
  ASSERT_EQ(run.ImportNow(PicturePath("drawing.png")), 100);
  ASSERT_EQ(run.ImportNow(PicturePath("picture.webp")), 101);
  run.OpenCorner();
  const std::string c = "GrownUpsCanvas/Corner/Pictures/";
  EXPECT_EQ(TextOf(run, c + "Value"), "Picture 1 of 2");
  run.Tap(c + "Next");
  EXPECT_EQ(TextOf(run, c + "Value"), "Picture 2 of 2");
  const std::string layout = *dino::PicturePacks::LayoutText(101);
  const std::string other = *dino::PicturePacks::LayoutText(100);
  run.Tap(c + "Recut");
  run.Settle();
  EXPECT_NE(*dino::PicturePacks::LayoutText(101), layout);
  EXPECT_EQ(*dino::PicturePacks::LayoutText(100), other);
  // On the desktop "add" says how: a file dropped on the window.
  run.Tap(c + "Add");
  EXPECT_NE(run.Import()->LastNotice().find("Drop a picture"), std::string::npos);
  run.Tap(c + "Remove");
  EXPECT_EQ(TextOf(run, c + "Remove/Text"), "Sure?");
  EXPECT_TRUE(dino::PicturePacks::Has(101));
  run.Tap(c + "Remove");
  EXPECT_FALSE(dino::PicturePacks::Has(101));
  EXPECT_TRUE(dino::PicturePacks::Has(100));
  EXPECT_EQ(TextOf(run, c + "Value"), "Picture 1 of 1");
  run.Tap(c + "Previous");
  run.Tap(c + "Remove");
  run.Tap(c + "Remove");
  EXPECT_EQ(TextOf(run, c + "Value"), "No pictures yet");
  run.Tap(c + "Remove");  // nothing left: nothing happens
  EXPECT_EQ(folder.MadeFiles(), 0);
}

}  // namespace
}  // namespace e2e
