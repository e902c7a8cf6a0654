/*
 * Exercises the desktop application from its command line to a saved picture. Options parsed by
 * CLI land in a DesktopOptions, which configures the window, the screenshot and the clear colour
 * of the app that then runs its loop. The last test builds the SDL backend alone and checks what
 * it says when there is no display to open a window on.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <CLI/CLI.hpp>

#include <filesystem>

#include "engine/platform/sdl/DesktopApp.h"
#include "engine/runtime/Runtime.h"

using namespace engine;

TEST(DesktopAppTest, CommandLineOptions) {
  DesktopOptions o;
  CLI::App cli;
  // The options are bound to o, so it must outlive the parse, which writes straight into it.
  DesktopApp::AddOptions(cli, o);
  const char* argv[] = {
      "game",         "--offscreen", "--window",           "640", "480", "--fullscreen",
      "--screenshot", "shot.png",    "--screenshot-after", "2.5"};
  cli.parse(static_cast<int>(std::size(argv)), const_cast<char**>(argv));
  EXPECT_TRUE(o.window.offscreen);
  EXPECT_TRUE(o.window.fullscreen);
  EXPECT_EQ(o.window.windowSize, glm::ivec2(640, 480));
  EXPECT_EQ(o.screenshotPath, "shot.png");
  EXPECT_EQ(o.screenshotAfter, 2.5);
}

TEST(DesktopAppTest, ScreenshotThenQuitEvenWithNothingDrawing) {
  auto path = std::filesystem::temp_directory_path() /
              ("dino-app-shot-" + std::to_string(::getpid()) + ".png");
  DesktopOptions o;
  o.window.offscreen = true;
  o.window.windowSize = {64, 48};
  o.screenshotPath = path.string();
  // Zero seconds asks for the screenshot at once; the app then quits by itself, which lets Run()
  // return.
  o.screenshotAfter = 0;
  o.clear = Color(1, 0.5f, 0);
  DesktopApp app(o);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(app.GetRuntime().QuitRequested());
  // Nobody drew, so the app drew its clear colour and the loop could idle.
  EXPECT_FALSE(app.GetRuntime().RedrawRequested());
  SDL_Surface* raw = IMG_Load(path.c_str());
  ASSERT_TRUE(raw) << IMG_GetError();
  // Converting to RGBA32 puts the bytes in the order red, green, blue, alpha, whatever layout the
  // PNG was loaded in.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  // Pixel (10, 10): ten rows down by pitch, since rows may be padded, then ten pixels of four
  // bytes.
  auto* p = static_cast<const uint8_t*>(s->pixels) + 10 * s->pitch + 10 * 4;
  EXPECT_EQ(s->w, 64);
  EXPECT_EQ(p[0], 255);
  // Green 0.5 is 127.5 of 255, so rounding either way is accepted.
  EXPECT_NEAR(p[1], 128, 1);
  EXPECT_EQ(p[2], 0);
  SDL_FreeSurface(s);
  SDL_FreeSurface(raw);
  std::filesystem::remove(path);
}

// SDL quietly falls back to drawing nowhere when there is no display; a
// player who asked for a window is told instead, and how to run offscreen.
TEST(SdlBackendNoDisplay, SaysSoAndHowToRunOffscreen) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "a display is present";
  // The environment belongs to the whole process, so the driver is copied before it is unset and
  // put back for later tests.
  std::string saved = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  ::unsetenv("SDL_VIDEODRIVER");
  std::string message;
  try {
    SdlBackend backend(SdlBackendOptions{});
  } catch (const std::runtime_error& e) {
    // If nothing is thrown the message stays empty and both searches below fail.
    message = e.what();
  }
  if (!saved.empty()) ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_NE(message.find("No display"), std::string::npos) << message;
  EXPECT_NE(message.find("--offscreen"), std::string::npos) << message;
}
