#pragma once
// The drawings made on this device from a family's own pictures. Each is a
// pack in the downloaded packs' format (content/<id>.json, checked on load
// like them) listed in the document "pictures" with its seed and marked as
// made here, not signed by a publisher; the picture it was cut from is kept
// beside it (content/<id>.png) for another cut. Every cut has its own id, and
// its files are written before the list names them, the list replaced in one
// step: a save cut short leaves the whole pack (old or new) or none, and
// files no list names are cleared on Reload.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Sprite.h"

namespace dino {

class PictureJob;

class PicturePacks {
 public:
  static constexpr const char* kDocumentName = "pictures";
  // Their drawing indexes: after the packaged and downloaded ones.
  static constexpr int kFirstIndex = 100;
  static constexpr int kLastIndex = 199;
  // A picture needs this many pixels on its shorter side to be cut.
  static constexpr int kMinSide = 32;
  // Larger files are refused unread.
  static constexpr int64_t kMaxFileBytes = 64 << 20;

  // Reads the list again and checks each pack; one that fails is dropped.
  static void Reload();
  // Makes a drawing from a picture file's bytes and keeps it; its index.
  // Throws engine::PictureError with a message for a person (nothing is
  // stored then), or std::runtime_error when the data folder refuses.
  static int Import(const std::vector<uint8_t>& bytes);
  static int ImportFile(const std::string& path);
  // Cuts drawing `index` again with the next seed.
  static void Recut(int index);

  // The same in three parts, so that the slow middle runs off the main
  // thread: Start (main thread) picks the drawing's index and throws as
  // above when there is none; the job's steps run anywhere; Finish (main
  // thread) throws the job's failure or keeps its drawing, and gives its index.
  static std::unique_ptr<PictureJob> StartImport(const std::string& path);
  static std::unique_ptr<PictureJob> StartRecut(int index);
  static int Finish(PictureJob& job);
  // False when there is no such drawing.
  static bool Remove(int index);

  static std::vector<int> Indexes();
  static bool Has(int index);
  static uint64_t Seed(int index);
  // Null when no made drawing has a picture of that name.
  static engine::SpriteHandle Sprite(const std::string& name);
  static std::optional<std::string> LayoutText(int index);

 private:
  static int FreeIndex();
  static void Keep(PictureJob& job);
};

}  // namespace dino
