#pragma once
// Downloads a queue of assets one after the other through the FileRepository
// (the one added last goes first), with a promise per asset, one for the run
// and a total progress across the queue.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Singleton.h"
#include "data/DateTime.h"
#include "engine/async/Promise.h"

namespace dino {

class AssetDownloader : public Singleton<AssetDownloader> {
 public:
  class DownloadableAsset {
   public:
    // Without updatedAt: now, so a copy cached before is fetched once more.
    explicit DownloadableAsset(std::string url);
    DownloadableAsset(std::string url, std::string filePath);
    DownloadableAsset(std::string url, DateTime updatedAt);
    DownloadableAsset(std::string url, std::string filePath, DateTime updatedAt);

    const engine::Promise<>& promise() const { return promise_; }
    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    // Relative to the data folder; empty: the URL's digest name.
    const std::string& filePath() const { return filePath_; }
    void setFilePath(std::string filePath) { filePath_ = std::move(filePath); }
    DateTime updatedAt() const { return updatedAt_; }
    void setUpdatedAt(DateTime updatedAt) { updatedAt_ = updatedAt; }
    // Throws std::invalid_argument when filePath would leave the data folder.
    std::string localFilePath() const;

    bool IsAvailableAndUpdated() const;
    // "file://" and the digest-named copy when that is fresh, else url.
    std::string GetAvailableUrl() const;

    // The announced size; when set, a longer download fails at that size
    // and the download goes straight to its file, not to memory.
    int64_t maxBytes() const { return maxBytes_; }
    void setMaxBytes(int64_t maxBytes) { maxBytes_ = maxBytes; }

    float progress = 0.f;  // not maintained: progress goes to the promise

   private:
    engine::Promise<> promise_;
    std::string url_;
    std::string filePath_;
    DateTime updatedAt_;
    int64_t maxBytes_ = 0;
  };

  // The asset's promise. Refuses (std::invalid_argument) a filePath that would
  // leave the data folder. During a run the asset joins it and is next.
  engine::Promise<> Add(const DownloadableAsset& asset);
  // The run under way, or a new one (resolved at once for an empty queue).
  // A run with failed assets goes on to the end, then rejects naming each.
  engine::Promise<> Download();
  bool IsAvailableAndUpdated() const;
  int64_t TotalFileSize() const;
  void DeleteFiles() const;

  float totalProgress() const;
  bool downloading() const { return downloading_; }

 private:
  void LoadNextAsset();
  // The leading underscores are the designer-facing names of these steps. A
  // failed download rejects the asset's promise and is named when the run ends.
  // NOLINTNEXTLINE(bugprone-reserved-identifier)
  void _OnLoad(const std::shared_ptr<DownloadableAsset>& asset, const std::string& error);
  // NOLINTNEXTLINE(bugprone-reserved-identifier)
  void _OnProgress(const std::shared_ptr<DownloadableAsset>& asset, float progress);

  bool downloading_ = false;
  float currentProgress = 0.f;
  std::vector<std::shared_ptr<DownloadableAsset>> assets;
  int32_t d = 0;
  int32_t c = 0;
  engine::Promise<> promise;
  std::vector<std::string> failed_;  // errors of the current run's failed assets
};

}  // namespace dino
