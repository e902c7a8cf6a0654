#pragma once
// Fetches files by URL and keeps a copy of each in the persistent data folder,
// named by the MD5 of the URL plus its extension; a copy written after the
// caller's `updatedAt` is served from disk. Downloads run as routines on this
// component, one step per frame, and end with exactly one onLoad call.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Singleton.h"
#include "data/DateTime.h"
#include "engine/audio/AudioClip.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/WebDownload.h"
#include "engine/platform/Sprite.h"
#include "engine/routines/Routine.h"

namespace dino {

class FileRepository : public Singleton<FileRepository> {
 public:
  // The finished download: bytes, error text (empty on success), picture, sound.
  using Download = std::shared_ptr<engine::WebDownload>;
  using OnLoad = std::function<void(const Download&)>;
  using OnProgress = std::function<void(float)>;

  // `filePath` must lie inside the data folder and `url` be http, https or
  // file://; otherwise std::invalid_argument and nothing starts. A failed
  // download is handed on but never written to the cache.
  // With `maxBytes` (an announced size), the download fails once it passes
  // that size, and goes to a temporary file beside `filePath` instead of
  // memory (the download handed on holds no bytes then).
  void LoadFile(const std::string& url, const std::string& filePath, DateTime updatedAt,
                OnLoad onLoad, OnProgress onProgress = nullptr, int64_t maxBytes = 0);
  void LoadFile(const std::string& url, DateTime updatedAt, OnLoad onLoad,
                OnProgress onProgress = nullptr);
  // onLoad gets the picture (null when the download failed or isn't one).
  void LoadTexture(const std::string& url, DateTime updatedAt,
                   std::function<void(engine::SpriteHandle)> onLoad,
                   OnProgress onProgress = nullptr);
  // onLoad gets the clip (null when the download failed or can't be decoded).
  void LoadAudioClip(const std::string& url, DateTime updatedAt,
                     std::function<void(std::shared_ptr<engine::AudioClip>)> onLoad,
                     OnProgress onProgress = nullptr);

  // A server that stops sending fails the download after StallTimeout; the
  // whole download may take TotalTimeout plus the time the announced size
  // needs at WebDownload's slowest rate. 0 or less keeps the defaults.
  std::chrono::milliseconds StallTimeout = engine::HttpRequest{}.stallTimeout;
  std::chrono::milliseconds TotalTimeout = engine::HttpRequest{}.totalTimeout;

  // The download routine itself, not yet started.
  engine::Routine LoadFileFromUrl(std::string url, OnLoad onLoad, OnProgress onProgress);

  // A file is at `filePath` and `updatedAt` is strictly earlier than its
  // last-write time (local clock values, compared as they are).
  static bool IsAvailableAndUpdated(const std::string& filePath, DateTime updatedAt);
  static std::string GetLocalFilePath(const std::string& url);
  // Throws std::invalid_argument for a name that would leave the data folder.
  static std::string GetPersistentFilePath(const std::string& filename);
  static int64_t GetLocalFileSize(const std::string& url);
  static void DeleteFile(const std::string& url);

  // The cache file name of `url`: 32 hex digits and the URL's extension.
  static std::string CacheFileName(const std::string& url);

 protected:
  void Log(const std::string& s) const;

 private:
  static std::string GetMd5Hash(const std::string& input);
  engine::Routine Fetch(std::string url, OnLoad onLoad, OnProgress onProgress, int64_t maxBytes,
                        std::string saveTo);
  static void CheckInsideDataFolder(const std::string& filePath);
  static void CheckScheme(const std::string& url);

  bool verbose = true;
};

}  // namespace dino
