#pragma once
// A drawing in the making: the slow part of an import or of another cut
// (reading and decoding the picture, scaling it, cutting it, encoding the
// pieces, checking the pack) as a list of steps. The steps run on any one
// thread, all at once on a worker or one a frame where there are no threads;
// PicturePacks starts a job and keeps its drawing on the main thread. A step
// that fails ends the job, its error kept for Finish.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Pixels.h"
#include "game/ContentPack.h"
#include "game/PackContent.h"
#include "game/PicturePack.h"

namespace dino {

class PictureJob {
 public:
  // A picture a person brought, as a file or its bytes.
  static std::unique_ptr<PictureJob> ForFile(std::string path, int index, std::string id);
  static std::unique_ptr<PictureJob> ForBytes(std::vector<uint8_t> bytes, int index,
                                              std::string id);
  // A kept picture (already fitted to the canvas, `file` relative to the
  // data folder) cut again with `seed`.
  static std::unique_ptr<PictureJob> ForKept(std::string file, int index, std::string id,
                                             uint64_t seed);

  // Runs the next step; false once none is left (done or failed).
  bool Step();
  void Run() {
    while (Step()) {
    }
  }
  bool Done() const { return step_ == kDone; }
  // Throws what made a step fail: engine::PictureError for the picture itself.
  void ThrowIfFailed() const {
    if (error_) std::rethrow_exception(error_);
  }
  int Index() const { return index_; }
  bool IsRecut() const { return recut_; }

 private:
  friend class PicturePacks;
  PictureJob() = default;
  void RunStep(int step);

  // Each step a few tens of milliseconds in the browser for a phone's photo.
  enum : int {
    kRead = 0,
    kDecode,
    kPrepare,
    kEncode,
    kCut,
    kFirstPiece,
    kExtras = kFirstPiece + 10,
    kText,
    kCheck,
    kDone
  };
  int step_ = kRead;
  std::exception_ptr error_;

  std::string path_;  // the file to read, when given as one
  bool recut_ = false;
  int index_ = 0;
  uint64_t seed_ = 0;
  std::vector<uint8_t> bytes_;
  engine::Pixels picture_;
  engine::Pixels prepared_;
  std::optional<PicturePack::Maker> maker_;

  // What PicturePacks keeps: the fitted picture as PNG, the pack and its text.
  std::vector<uint8_t> source_;
  ContentPack pack_;
  std::string text_;
  PackContent content_;
};

}  // namespace dino
