#include "data/FileRepository.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "data/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/net/FileUrl.h"
#include "engine/net/Md5.h"
#include "engine/net/UrlScheme.h"
#include "engine/settings/AtomicFile.h"
#include "engine/settings/DataFolder.h"

namespace dino {

namespace fs = std::filesystem;

namespace {

// The file's last-write time as a local clock value, to the millisecond.
DateTime LocalWriteTime(const fs::path& path) {
  return ToLocalDateTime(engine::Platform::ToSystemTime(fs::last_write_time(path)));
}

}  // namespace

void FileRepository::Log(const std::string& s) const {
  if (verbose) engine::Log::Info("[FileRepository] " + s);
}

std::string FileRepository::GetMd5Hash(const std::string& input) { return engine::Md5::Hex(input); }

std::string FileRepository::CacheFileName(const std::string& url) {
  // The fragment never reaches the server: it names no other file, and a "#"
  // in the extension would end up in the cache file's address.
  const std::string resource = url.substr(0, url.find('#'));
  const std::string cleared = resource.substr(0, resource.find('?'));
  const size_t slash = cleared.rfind('/');
  const std::string segment = slash == std::string::npos ? cleared : cleared.substr(slash + 1);
  const size_t dot = segment.rfind('.');
  std::string extension;
  if (dot != std::string::npos && dot + 1 < segment.size()) extension = segment.substr(dot);
  return GetMd5Hash(resource) + extension;
}

std::string FileRepository::GetLocalFilePath(const std::string& url) {
  // The digest name never leaves the folder; the extension can't hold a "/".
  return engine::DataFolder::Path().string() + "/" + CacheFileName(url);
}

std::string FileRepository::GetPersistentFilePath(const std::string& filename) {
  // Refuses names that would leave the data folder, as every file name is.
  return FileUtils::GetLocalFilePath(filename);
}

void FileRepository::CheckInsideDataFolder(const std::string& filePath) {
  const fs::path folder = fs::weakly_canonical(engine::DataFolder::Path());
  const fs::path target = fs::weakly_canonical(fs::path(filePath));
  const auto [f, t] = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
  if (f != folder.end() || t == target.end())
    throw std::invalid_argument("FileRepository: cache file '" + filePath +
                                "' is outside the data folder '" + folder.string() + "'");
}

void FileRepository::CheckScheme(const std::string& url) {
  const std::string scheme = engine::UrlScheme(url);
  if (scheme != "http" && scheme != "https" && scheme != "file")
    throw std::invalid_argument("FileRepository: '" + url +
                                "' is not an http, https or file:// address");
}

bool FileRepository::IsAvailableAndUpdated(const std::string& filePath, DateTime updatedAt) {
  std::error_code ec;
  if (!fs::is_regular_file(filePath, ec)) return false;
  try {
    return updatedAt < LocalWriteTime(filePath);
  } catch (const fs::filesystem_error&) {
    return false;  // gone between the two looks
  }
}

int64_t FileRepository::GetLocalFileSize(const std::string& url) {
  std::error_code ec;
  const auto size = fs::file_size(GetLocalFilePath(url), ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

void FileRepository::DeleteFile(const std::string& url) {
  std::error_code ec;
  fs::remove(GetLocalFilePath(url), ec);
}

void FileRepository::LoadFile(const std::string& url, const std::string& filePath,
                              DateTime updatedAt, OnLoad onLoad, OnProgress onProgress,
                              int64_t maxBytes) {
  if (!onLoad) throw std::invalid_argument("FileRepository: LoadFile needs an onLoad callback");
  CheckScheme(url);
  CheckInsideDataFolder(filePath);
  std::string source;
  OnLoad complete;
  std::string saveTo;
  if (IsAvailableAndUpdated(filePath, updatedAt)) {
    Log("Loading file from disk: " + filePath);
    source = engine::FileUrl::FromPath(filePath);
    complete = std::move(onLoad);
  } else if (maxBytes > 0) {
    // Straight to the file, and only a whole answer replaces it.
    source = url;
    saveTo = filePath;
    complete = std::move(onLoad);
  } else {
    source = url;
    complete = [filePath, onLoad = std::move(onLoad)](const Download& download) {
      // Only content is cached (a whole 200 answer; every other outcome has an
      // error text): anything else would pass for a fresh copy later.
      if (download->Error().empty()) {
        try {
          const auto& bytes = download->Bytes();
          engine::AtomicFile::Write(
              filePath,
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } catch (const std::exception& e) {
          engine::Log::Error(e.what());
        }
      }
      onLoad(download);
    };
  }
  const int64_t limit = saveTo.empty() ? 0 : maxBytes;
  StartRoutine(Fetch(std::move(source), std::move(complete), std::move(onProgress), limit,
                     std::move(saveTo)));
}

void FileRepository::LoadFile(const std::string& url, DateTime updatedAt, OnLoad onLoad,
                              OnProgress onProgress) {
  LoadFile(url, GetLocalFilePath(url), updatedAt, std::move(onLoad), std::move(onProgress));
}

void FileRepository::LoadTexture(const std::string& url, DateTime updatedAt,
                                 std::function<void(engine::SpriteHandle)> onLoad,
                                 OnProgress onProgress) {
  LoadFile(
      url, updatedAt,
      [onLoad = std::move(onLoad)](const Download& d) {
        onLoad(d->Error().empty() ? d->Picture() : nullptr);
      },
      std::move(onProgress));
}

void FileRepository::LoadAudioClip(const std::string& url, DateTime updatedAt,
                                   std::function<void(std::shared_ptr<engine::AudioClip>)> onLoad,
                                   OnProgress onProgress) {
  LoadFile(
      url, updatedAt,
      [onLoad = std::move(onLoad)](const Download& d) {
        onLoad(d->Error().empty() ? d->Sound() : nullptr);
      },
      std::move(onProgress));
}

engine::Routine FileRepository::LoadFileFromUrl(std::string url, OnLoad onLoad,
                                                OnProgress onProgress) {
  return Fetch(std::move(url), std::move(onLoad), std::move(onProgress), 0, {});
}

engine::Routine FileRepository::Fetch(std::string url, OnLoad onLoad, OnProgress onProgress,
                                      int64_t maxBytes, std::string saveTo) {
  Log("Downloading: " + url + " (0%)");
  if (onProgress) onProgress(0.f);
  // Held by the routine: destroying the repository stops the routine, and the
  // download's destructor cancels and joins its worker, so nothing calls back.
  engine::HttpRequest request;
  request.url = url;
  if (StallTimeout.count() > 0) request.stallTimeout = StallTimeout;
  if (TotalTimeout.count() > 0) request.totalTimeout = TotalTimeout;
  if (maxBytes > 0) request.maxResponseBytes = static_cast<size_t>(maxBytes);
  std::shared_ptr<engine::WebDownload> download =
      engine::WebDownload::Start(std::move(request), saveTo);
  // At least one frame, however fast the worker is: a download never settles
  // inside the call that started it, so callers see the same order every time.
  do {
    const float progress = download->Progress();
    // lrint rounds halves to even under the default rounding mode.
    const long percent = std::lrint(static_cast<double>(progress) * 100.0);
    Log("Downloading: " + url + " (" + std::to_string(percent) + "%)");
    if (onProgress) onProgress(progress);
    co_await engine::NextFrame();
  } while (!download->IsDone());
  const std::string error = download->Error();
  if (!error.empty()) {
    Log(error + " (" + url + ")");
    co_await engine::NextFrame();
  }
  Log("Downloading: " + url + " (100%)");
  if (onProgress) onProgress(1.f);
  onLoad(download);
}

}  // namespace dino
