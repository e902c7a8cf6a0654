#include <CLI/CLI.hpp>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  CLI::App app{"Dinosaur puzzle"};
  CLI11_PARSE(app, argc, argv);
  engine::Log::Info("dino-puzzle");
  return 0;
}
