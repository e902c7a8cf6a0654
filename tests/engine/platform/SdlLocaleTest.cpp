// The SDL backend reports the user's languages in the form the game reads.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/sdl/SdlBackend.h"

namespace {

TEST(SdlLocale, PreferredLanguagesFollowTheUsersLocale) {
  const char* saved = std::getenv("LANG");
  // Copied before setenv, which may move or overwrite the storage behind the getenv pointer; after
  // that, `saved` only tells whether LANG was set at all.
  std::string before = saved ? saved : "";
  ::setenv("LANG", "pt_BR.UTF-8", 1);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::unsetenv("LANGUAGE");
  engine::SdlBackendOptions o;
  o.offscreen = true;
  o.windowSize = {64, 64};
  engine::SdlBackend backend(o);
  std::vector<std::string> languages = backend.PreferredLanguages();
  ASSERT_FALSE(languages.empty());
  // The encoding suffix is dropped: pt_BR.UTF-8 is reported as pt_BR.
  EXPECT_EQ(languages.front(), "pt_BR");
  if (saved)
    ::setenv("LANG", before.c_str(), 1);
  else
    ::unsetenv("LANG");
}

}  // namespace
