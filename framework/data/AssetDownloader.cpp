/*
 * Runs the queue as a chain: Download calls LoadNextAsset, which hands one asset to
 * FileRepository, and _OnLoad settles that asset and calls LoadNextAsset again. During a run, c
 * counts the assets still waiting, which sit at the front of the vector, and d counts those
 * finished, failed ones included. The asset in progress stays in the vector until _OnLoad erases
 * it.
 */
#include "data/AssetDownloader.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <stdexcept>

#include "data/FileRepository.h"
#include "engine/core/Object.h"
#include "engine/net/FileUrl.h"

namespace dino {

namespace {
DateTime LocalNow() { return ToLocalDateTime(std::chrono::system_clock::now()); }
}  // namespace

AssetDownloader::DownloadableAsset::DownloadableAsset(std::string url)
    : url_(std::move(url)), updatedAt_(LocalNow()) {}
AssetDownloader::DownloadableAsset::DownloadableAsset(std::string url, std::string filePath)
    : url_(std::move(url)), filePath_(std::move(filePath)), updatedAt_(LocalNow()) {}
AssetDownloader::DownloadableAsset::DownloadableAsset(std::string url, DateTime updatedAt)
    : url_(std::move(url)), updatedAt_(updatedAt) {}
AssetDownloader::DownloadableAsset::DownloadableAsset(std::string url, std::string filePath,
                                                      DateTime updatedAt)
    : url_(std::move(url)), filePath_(std::move(filePath)), updatedAt_(updatedAt) {}

std::string AssetDownloader::DownloadableAsset::localFilePath() const {
  return filePath_.empty() ? FileRepository::GetLocalFilePath(url_)
                           : FileRepository::GetPersistentFilePath(filePath_);
}

bool AssetDownloader::DownloadableAsset::IsAvailableAndUpdated() const {
  return FileRepository::IsAvailableAndUpdated(localFilePath(), updatedAt_);
}

std::string AssetDownloader::DownloadableAsset::GetAvailableUrl() const {
  const std::string path = FileRepository::GetLocalFilePath(url_);
  return FileRepository::IsAvailableAndUpdated(path, updatedAt_) ? engine::FileUrl::FromPath(path)
                                                                 : url_;
}

engine::Promise<> AssetDownloader::Add(const DownloadableAsset& asset) {
  (void)asset.localFilePath();  // refuses a name outside the data folder now, not mid-run
  // The queue holds its own copy, so later setter calls on the caller's asset do not change what
  // is downloaded.
  auto entry = std::make_shared<DownloadableAsset>(asset);
  if (downloading_) {
    // Just below the asset in progress: started next, counted once.
    assets.insert(assets.begin() + c, entry);
    // With A, B and C queued and C loading, c is 2; adding D gives A, B, D, C and c becomes 3, so
    // the next step picks index 2, which is D. Without the increment B would be picked and D would
    // still be in the queue when the run ended.
    ++c;
  } else {
    assets.push_back(entry);
    c = static_cast<int32_t>(assets.size());
  }
  return entry->promise();
}

engine::Promise<> AssetDownloader::Download() {
  if (downloading_) return promise;
  // A settled promise cannot serve a second run, so each run gets its own.
  promise = engine::Promise<>();
  downloading_ = true;
  failed_.clear();
  d = 0;
  c = static_cast<int32_t>(assets.size());
  LoadNextAsset();
  return promise;
}

void AssetDownloader::LoadNextAsset() {
  if (c == 0) {
    // Cleared before the promise settles, so that a handler calling Download again starts a new
    // run instead of getting the settled promise back.
    downloading_ = false;
    if (failed_.empty()) {
      promise.Resolve();
      return;
    }
    std::string what = "AssetDownloader: " + std::to_string(failed_.size()) + " of " +
                       std::to_string(d) + " assets failed: ";
    for (size_t i = 0; i < failed_.size(); ++i) what += (i ? "; " : "") + failed_[i];
    failed_.clear();
    promise.Reject(std::make_exception_ptr(std::runtime_error(what)));
    return;
  }
  // Turns the number of waiting assets into the index of the last one: with three waiting, index 2
  // is loaded and two remain.
  --c;
  std::shared_ptr<DownloadableAsset> asset = assets[static_cast<size_t>(c)];
  // The repository's routines may outlive this component; a destroyed
  // downloader hears nothing.
  engine::Ref<AssetDownloader> self(this);
  FileRepository::Instance()->LoadFile(
      asset->url(), asset->localFilePath(), asset->updatedAt(),
      [self, asset](const FileRepository::Download& download) {
        if (AssetDownloader* me = self.Get()) me->_OnLoad(asset, download->Error());
      },
      [self, asset](float progress) {
        if (AssetDownloader* me = self.Get()) me->_OnProgress(asset, progress);
      },
      asset->maxBytes());
}

void AssetDownloader::_OnLoad(const std::shared_ptr<DownloadableAsset>& asset,
                              const std::string& error) {
  if (error.empty()) {
    asset->promise().Resolve();
  } else {
    // The error already names the address (without credentials or query).
    failed_.push_back(error);
    asset->promise().Reject(std::make_exception_ptr(std::runtime_error(error)));
  }
  // Found by pointer and not by index, because an Add during the load shifts the asset's position.
  assets.erase(std::remove(assets.begin(), assets.end(), asset), assets.end());
  ++d;
  LoadNextAsset();
}

void AssetDownloader::_OnProgress(const std::shared_ptr<DownloadableAsset>& asset, float progress) {
  currentProgress = progress;
  asset->promise().ReportProgress(progress);
  promise.ReportProgress(totalProgress());
}

// The divisor is the finished assets, the waiting ones and the one in progress. With four assets,
// one finished and the second half loaded, d is 1 and c is 2, giving (0.5 + 1) / 4 = 0.375. The
// added one also keeps the divisor above zero for an empty queue.
float AssetDownloader::totalProgress() const {
  return (currentProgress + static_cast<float>(d)) / static_cast<float>(d + c + 1);
}

// True for an empty queue, which is also what a finished run leaves, since assets are erased
// whether they loaded or failed.
bool AssetDownloader::IsAvailableAndUpdated() const {
  return std::all_of(assets.begin(), assets.end(),
                     [](const auto& a) { return a->IsAvailableAndUpdated(); });
}

// Sizes are looked up by URL, so the set keeps assets that share a URL from adding the same file
// twice.
int64_t AssetDownloader::TotalFileSize() const {
  std::set<std::string> counted;
  int64_t total = 0;
  for (const auto& a : assets)
    if (counted.insert(a->url()).second) total += FileRepository::GetLocalFileSize(a->url());
  return total;
}

void AssetDownloader::DeleteFiles() const {
  for (const auto& a : assets) FileRepository::DeleteFile(a->url());
}

}  // namespace dino
