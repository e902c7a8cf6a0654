/*
 * Checks how assets are found, read and refused: data assets and sprites by name, the search for
 * the asset folder, and the limits and errors of the JSON reader. Tests that need broken files
 * write them into a folder of their own and point AssetLocator at it before loading. Failures
 * arrive as AssetError, which ErrorOf turns into text so that whole messages can be compared. The
 * asset root is state shared by the process, so the test of the folder search saves and restores
 * what it changes through SearchState.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "TestTypes.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetLocator.h"

using namespace engine;
using namespace assets_test;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the byte count exact for the size limit test, and the temporary stream closes
// at the end of the statement, so the file is complete on return.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Catches only AssetError; another kind of exception escapes and fails the test. The "no error"
// text makes a missing throw show up as a mismatch in the comparison.
std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const AssetError& e) {
    return e.what();
  }
  return "no error";
}

TEST_F(AssetsTest, DataAssetsLoadOnceAndAreShared) {
  auto settings = Assets::Load<TestSettings>("TestSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->level, 3);
  EXPECT_EQ(settings->mode, Mode::Slow);
  EXPECT_EQ(settings->TypeName(), "TestSettings");
  EXPECT_EQ(settings->AssetName(), "TestSettings");
  ASSERT_NE(settings->icon, nullptr);
  EXPECT_EQ(settings->icon->width, 3);
  ASSERT_NE(settings->palette, nullptr);
  EXPECT_EQ(settings->palette->colors.size(), 2u);
  EXPECT_EQ(settings->palette->colors[1], Color(0, 0, 0, 0.5f));

  // Equal handles, not just equal contents: a repeated load gives the object already held, and the
  // palette reached through a field is the one found under its own name.
  EXPECT_EQ(Assets::Load<TestSettings>("TestSettings"), settings);
  EXPECT_EQ(Assets::Load<TestPalette>("TestPalette"), settings->palette);
  // A name that does not exist and one that climbs out of the folder both give null, while a file
  // of the wrong type throws.
  EXPECT_EQ(Assets::Load<TestSettings>("Missing"), nullptr);
  EXPECT_EQ(Assets::Load<TestSettings>("../data/TestSettings"), nullptr);
  EXPECT_EQ(ErrorOf([] { Assets::Load<TestPalette>("TestSettings"); }),
            "TestSettings.json: holds a TestSettings, not a TestPalette");
}

TEST_F(AssetsTest, MalformedDataAssetsNameTheFileAndField) {
  fs::path root = world.dataDir() / "assets";
  AssetLocator::SetRoot(root);
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // Messages build up from the outside in. Nested.json names its field "next", then repeats the
  // whole message of Kind.json, down to the field "level" there.
  std::vector<Case> cases = {
      {"Kind", R"({"type": "TestSettings", "level": "high"})",
       "Kind.json: field \"level\": expected an integer"},
      {"Syntax", R"({"type": "TestSettings", "level": )", "Syntax.json: invalid JSON: "},
      {"NoType", R"({"level": 1})", "NoType.json: \"type\" must name a data asset type"},
      {"Component", R"({"type": "Counter"})",
       "Component.json: unknown data asset type \"Counter\""},
      {"Unknown", R"({"type": "TestPalette", "colours": []})",
       "Unknown.json: TestPalette: unknown field \"colours\""},
      {"Element", R"({"type": "TestPalette", "colors": [[1, 1, 1, 1], [1, 1]]})",
       "Element.json: field \"colors[1]\": expected an array of 4 numbers"},
      {"Self", R"({"type": "TestSettings", "next": "Self"})",
       "Self.json: field \"next\": Self.json: refers back to itself"},
      {"Nested", R"({"type": "TestSettings", "next": "Kind"})",
       "Nested.json: field \"next\": Kind.json: field \"level\": expected an integer"},
      {"Object", R"({"type": "TestSettings", "object": {"ref": "Canvas"}})",
       "Object.json: field \"object\": object references are possible in scene files only"},
  };
  // All the files exist before the first load, because Nested refers to Kind.
  for (auto& c : cases) Write(root / "data" / (std::string(c.name) + ".json"), c.text);
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error = ErrorOf([&] { Assets::Load<TestSettings>(c.name); });
    // Compares only the start of the message, which leaves the parser's own wording open in the
    // Syntax case.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST_F(AssetsTest, SpritesHaveBytesAndNaturalSize) {
  SpriteHandle star = Assets::Sprite("star");
  ASSERT_NE(star, nullptr);
  EXPECT_TRUE(star->isSvg);
  EXPECT_EQ(star->width, 120);
  EXPECT_EQ(star->height, 80);
  EXPECT_EQ(star->name, "star");
  EXPECT_FALSE(star->pngOrSvgBytes.empty());
  EXPECT_EQ(Assets::Sprite("star"), star);
  EXPECT_EQ(Assets::Sprite("drawings/star"), Assets::Sprite("drawings/star"));

  SpriteHandle dot = Assets::Sprite("dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_FALSE(dot->isSvg);
  EXPECT_EQ(dot->width, 3);
  EXPECT_EQ(dot->height, 2);
  EXPECT_NE(dot->id, star->id);
  EXPECT_EQ(Assets::Sprite("nothing"), nullptr);
  // A folder given in the name has to match: star is found by its bare name but not under ui.
  EXPECT_EQ(Assets::Sprite("ui/star"), nullptr);

  fs::path root = world.dataDir() / "assets";
  AssetLocator::SetRoot(root);
  // The bytes begin like a GIF under a .png name, so the refusal must come from the content and
  // not from the extension.
  Write(root / "bad.png", "GIF89a not a png at all.....");
  Write(root / "empty.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>");
  EXPECT_EQ(ErrorOf([] { Assets::Sprite("bad"); }), "bad.png: neither PNG nor SVG");
  EXPECT_EQ(ErrorOf([] { Assets::Sprite("empty"); }),
            "empty.svg: the <svg> element has neither a width and height nor a viewBox");
}

// Restores the search state tests change.
struct SearchState {
  // The variable is copied before it is unset, since the pointer from getenv may not survive the
  // change. With it gone and the root emptied, the executable's folder alone decides.
  SearchState() : base(AssetLocator::BasePath()) {
    if (const char* env = std::getenv(AssetLocator::kEnvironment)) saved = env;
    ::unsetenv(AssetLocator::kEnvironment);
    AssetLocator::SetRoot({});
  }
  // The optional tells an unset variable from one set to an empty text. The root is emptied last,
  // so that the next lookup searches again with the restored values.
  ~SearchState() {
    if (saved)
      ::setenv(AssetLocator::kEnvironment, saved->c_str(), 1);
    else
      ::unsetenv(AssetLocator::kEnvironment);
    AssetLocator::SetBasePath(base);
    AssetLocator::SetRoot({});
  }
  fs::path base;
  std::optional<std::string> saved;
};

TEST(AssetRootTest, FoundFromTheExecutableFolderInBuildInstallAndBrowserLayouts) {
  SearchState restore;
  // The process id keeps test runs that happen at the same time out of each other's folders.
  fs::path top = fs::temp_directory_path() / ("dino-locator-" + std::to_string(::getpid()));
  struct Case {
    const char* layout;
    const char* base;    // the executable's folder
    const char* assets;  // where the assets are
  };
  const Case cases[] = {
      {"build tree", "build/default/bin/", "build/default/assets"},
      {"install", "usr/games", "usr/share/dino-puzzle"},
      {"preloaded beside the executable", "web/", "web/assets"},
      {"nothing", "bare/bin", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    fs::create_directories(top / c.base);
    if (c.assets) fs::create_directories(top / c.assets);
    AssetLocator::SetBasePath(top / c.base);
    // For usr/games the root is usr/share/dino-puzzle, next to it. The expected path is made
    // canonical because the temporary folder may be reached through a link; with no assets folder
    // the root is an empty path.
    EXPECT_EQ(AssetLocator::Root(), c.assets ? fs::weakly_canonical(top / c.assets) : fs::path());
  }

  // The environment comes first; one that is no folder is skipped with a warning.
  AssetLocator::SetBasePath(top / "usr/games");
  ::setenv(AssetLocator::kEnvironment, DataDir().c_str(), 1);
  // Drops the current root, so that the changed environment is looked at.
  AssetLocator::SetRoot({});
  EXPECT_EQ(AssetLocator::Root(), fs::weakly_canonical(DataDir()));
  {
    LogCapture log;
    ::setenv(AssetLocator::kEnvironment, "/no/such/folder", 1);
    AssetLocator::SetRoot({});
    // The search goes on past the bad value to the base path set above, which is the install
    // layout.
    EXPECT_EQ(AssetLocator::Root(), fs::weakly_canonical(top / "usr/share/dino-puzzle"));
    EXPECT_TRUE(log.Contains("DINO_ASSETS_DIR=/no/such/folder is not a folder"));
  }
  // An override beats both.
  AssetLocator::SetRoot(top / "web/assets");
  EXPECT_EQ(AssetLocator::Root(), top / "web/assets");
  fs::remove_all(top);
}

TEST(JsonFileTest, SizeAndNestingAreLimited) {
  fs::path p = fs::temp_directory_path() / "dino-jsonfile-test.json";
  Write(p, R"({"a": [1, 2, 3]})");
  // The text is exactly 16 bytes, so a limit of 8 refuses it and 100 lets it through.
  EXPECT_EQ(ErrorOf([&] { JsonFile::Read(p, "x.json", 8); }),
            "x.json: file too large (16 bytes, limit 8)");
  // The object is level 1 and the array inside it level 2: a limit of 1 fails here and 2 passes
  // below.
  EXPECT_EQ(ErrorOf([&] { JsonFile::Read(p, "x.json", 100, 1); }),
            "x.json: nested deeper than 1 levels");
  EXPECT_EQ(JsonFile::Read(p, "x.json", 100, 2)["a"].size(), 3u);
  // Brackets inside strings are text, not nesting.
  EXPECT_EQ(JsonFile::Parse(R"({"s": "[[[{\"[["})", "x.json", 1)["s"], "[[[{\"[[");
  fs::remove(p);
  EXPECT_NE(ErrorOf([&] { JsonFile::Read(p, "x.json"); }).find("x.json: cannot read the file"),
            std::string::npos);
}

TEST(JsonFileTest, ReadsValuesOfTheKindsNlohmannWouldAndPlacesSyntaxErrors) {
  // Same value and same kind at every level: code reading the values checks kinds.
  std::function<void(const nlohmann::json&, const nlohmann::json&)> same =
      [&](const nlohmann::json& a, const nlohmann::json& b) {
        // nlohmann's == takes 1 and 1.0 as equal, so a change of kind would slip through without
        // this check.
        ASSERT_EQ(a.type(), b.type()) << a.dump() << " vs " << b.dump();
        if (a.is_structured()) {
          // The loop below tests only ia against its end, so unequal sizes would run ib past its
          // own.
          ASSERT_EQ(a.size(), b.size());
          for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (a.is_object()) {
              EXPECT_EQ(ia.key(), ib.key());
            }
            same(*ia, *ib);
          }
        } else {
          EXPECT_EQ(a, b);
        }
      };
  // Places where two parsers could differ: the largest unsigned 64-bit number, a surrogate pair, a
  // repeated key, a byte order mark and empty containers.
  for (const char* text : {
           R"({"n": 3, "neg": -3, "zero": 0, "f": 1.0, "e": 2.5e-3, "big": 18446744073709551615})",
           R"({"b": "z", "a": [true, false, null, "\u00e9\ud83e\udd95", ""]})",
           R"({"same": 1, "same": [2]})",  // the last one wins
           "\xEF\xBB\xBF{\"bom\": 1}",
           R"([[], {}, [[1, {"x": []}]]])",
       }) {
    SCOPED_TRACE(text);
    same(JsonFile::Parse(text, "x.json"), nlohmann::json::parse(text));
  }
  // Columns count from 1: the stray bracket is the tenth character of the text.
  EXPECT_EQ(ErrorOf([] { JsonFile::Parse(R"({"a": [1,]})", "x.json"); }),
            "x.json: invalid JSON: parse error at line 1, column 10: syntax error while parsing "
            "value - unexpected ']'; expected '[', '{', or a literal");
  EXPECT_NE(ErrorOf([] { JsonFile::Parse("", "x.json"); }).find("x.json: invalid JSON: "),
            std::string::npos);
}

}  // namespace
