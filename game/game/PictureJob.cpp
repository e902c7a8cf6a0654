/*
 * Turns a picture into a checked drawing pack as a row of numbered steps, each leaving its result
 * in a member that later steps use. The factories set the starting state, Step runs one step and
 * moves on, and RunStep does the work: read, decode, fit, encode, cut, one step per piece, extras,
 * text, check. Large buffers are emptied as soon as no later step needs them, so the order is
 * fixed and no step can be repeated.
 */
#include "game/PictureJob.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/DateTime.h"
#include "data/FileUtils.h"
#include "engine/net/Sha256.h"
#include "engine/platform/PictureFile.h"
#include "game/PackCheck.h"
#include "game/PicturePacks.h"

namespace dino {

namespace {

namespace fs = std::filesystem;

// The same bytes give the same seed, so the same picture the same cut.
uint64_t SeedOf(const std::vector<uint8_t>& bytes) {
  const std::string hex = engine::Sha256::Hex(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Fifteen hex digits are 60 bits, so the value fits and stoull cannot throw for its range.
  return std::stoull(hex.substr(0, 15), nullptr, 16);
}

engine::Pixels Decode(const std::vector<uint8_t>& bytes) {
  // ReadFile has this limit too, but a job made by ForBytes never goes through it.
  if (static_cast<int64_t>(bytes.size()) > PicturePacks::kMaxFileBytes)
    throw engine::PictureError("the file is too large (more than 64 MB)");
  engine::Pixels picture = engine::PictureFile::Decode(bytes);
  if (std::min(picture.width, picture.height) < PicturePacks::kMinSide)
    throw engine::PictureError("the picture is too small (" + std::to_string(picture.width) +
                               " x " + std::to_string(picture.height) + " pixels; at least " +
                               std::to_string(PicturePacks::kMinSide) + " a side)");
  return picture;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) throw engine::PictureError("the file cannot be read: " + path);
  // Checked before reading, so an oversized file is never loaded into memory.
  if (size > static_cast<uintmax_t>(PicturePacks::kMaxFileBytes))
    throw engine::PictureError("the file is too large (more than 64 MB)");
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  // A failed open sets the fail bit without end of file, so it throws here instead of passing as
  // an empty file.
  if (!in && !in.eof()) throw engine::PictureError("the file cannot be read: " + path);
  return bytes;
}

}  // namespace

std::unique_ptr<PictureJob> PictureJob::ForFile(std::string path, int index, std::string id) {
  std::unique_ptr<PictureJob> job(new PictureJob);
  job->path_ = std::move(path);
  job->index_ = index;
  job->pack_.id = std::move(id);
  return job;
}

std::unique_ptr<PictureJob> PictureJob::ForBytes(std::vector<uint8_t> bytes, int index,
                                                 std::string id) {
  std::unique_ptr<PictureJob> job(new PictureJob);
  job->bytes_ = std::move(bytes);
  job->index_ = index;
  job->pack_.id = std::move(id);
  // The bytes are already here; kRead would replace them with whatever it read from the empty
  // path_.
  job->step_ = kDecode;
  return job;
}

std::unique_ptr<PictureJob> PictureJob::ForKept(std::string file, int index, std::string id,
                                                uint64_t seed) {
  std::unique_ptr<PictureJob> job(new PictureJob);
  job->path_ = FileUtils::GetLocalFilePath(file);
  job->recut_ = true;
  job->index_ = index;
  // Given by the caller, since a seed taken from the same bytes would repeat the same cut.
  job->seed_ = seed;
  job->pack_.id = std::move(id);
  return job;
}

bool PictureJob::Step() {
  if (step_ >= kDone) return false;
  try {
    RunStep(step_);
    ++step_;
  } catch (...) {
    // Nothing may escape: a worker's caller waits for a flag set after Run returns. A failed job
    // also stands at kDone, so only error_ tells it from a finished one.
    error_ = std::current_exception();
    step_ = kDone;
    return false;
  }
  return step_ < kDone;
}

void PictureJob::RunStep(int step) {
  switch (step) {
    case kRead:
      bytes_ = ReadFile(path_);
      return;
    case kDecode:
      if (recut_) {
        // Kept as seen and within the canvas: every later cut starts here.
        prepared_ = engine::PictureFile::Decode(bytes_);
        source_ = std::move(bytes_);
      } else {
        picture_ = Decode(bytes_);
        // Hashes the file's bytes, not the pixels, so it has to come before bytes_ is emptied.
        seed_ = SeedOf(bytes_);
      }
      bytes_ = {};
      return;
    case kPrepare:
      if (recut_) return;
      prepared_ = PicturePack::Prepare(picture_);
      picture_ = {};
      return;
    case kEncode:
      // PNG keeps the pixels as they are: a later cut starts from the same.
      if (!recut_) source_ = engine::PictureFile::EncodePng(prepared_);
      return;
    case kCut:
      maker_.emplace(prepared_, index_, seed_);
      maker_->Cut();
      return;
    case kExtras:
      maker_->Extras();
      return;
    case kText:
      text_ = maker_->Text();
      // Text moved the encoded pictures out of the maker, so it has nothing left to give.
      maker_.reset();
      prepared_ = {};
      pack_.index = index_;
      pack_.updatedAt = ToLocalDateTime(std::chrono::system_clock::now());
      pack_.size = static_cast<int64_t>(text_.size());
      pack_.sha256 = engine::Sha256::Hex(text_);
      return;
    case kCheck:
      content_ = PackCheck::CheckBytes(pack_, text_, PackCheck::MadeHere());
      return;
    default:
      // Steps 5 to 14 land here as pieces 0 to 9; step 7, for example, makes piece 2.
      maker_->Piece(step - kFirstPiece);
      return;
  }
}

}  // namespace dino
