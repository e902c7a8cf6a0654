#pragma once
// File operations on names relative to the persistent data folder. A name may
// carry a query after "?" (a URL's), which is cut off ("cleared") where noted.
// Names that would leave the folder (absolute, "..", empty) are refused with
// std::invalid_argument; file-system failures reach the caller.
#include <cstddef>
#include <filesystem>
#include <string>

#include "data/Bytes.h"
#include "data/JsonError.h"
#include "data/JsonUtils.h"

namespace dino {

class FileUtils {
 public:
  FileUtils() = delete;

  // Larger files are refused by LoadFile before anything is read.
  static constexpr std::uintmax_t kMaxJsonFileBytes = 64u << 20;

  // The data folder and FileName joined; the name is not cleared.
  static std::string GetLocalFilePath(const std::string& FileName);
  // FileName up to its first "?".
  static std::string ClearFileName(const std::string& FileName);
  static bool FileExists(const std::string& FileName);
  // False when there was no file.
  static bool DeleteFile(const std::string& FileName);
  static constexpr std::size_t kMaxOpenFileBytes = std::size_t{256} << 20;

  // The whole file; throws std::filesystem::filesystem_error when missing and
  // engine::FileError for a folder, a pipe, or a file over kMaxOpenFileBytes.
  static Bytes OpenFile(const std::string& FileName);

  // Writes Content, replacing an existing file atomically; with
  // progressiveFilename an existing file is kept and the first free numbered
  // name is used instead (photo.png, photo0000.png, photo0001.png, ...).
  static void SaveToFile(const std::string& FileName, const Bytes& Content,
                         bool progressiveFilename);
  // `o` as JSON (UTF-8, no byte-order mark); nothing when `o` is null.
  template <class T>
  static void SaveToFile(const std::string& FileName, const T& o, bool progressiveFilename) {
    if (JsonUtils::IsNull(o)) return;
    const std::string text = JsonUtils::ToJson(o);
    SaveText(FileName, text, progressiveFilename);
  }

  // The file parsed as a T; T's empty value when there is no file. The name
  // is not cleared. Throws JsonError naming the file when it can't be read.
  template <class T>
  static T LoadFile(const std::string& Filename) {
    std::string text;
    if (!ReadText(Filename, text)) return JsonUtils::Empty<T>();
    try {
      return JsonUtils::FromJson<T>(text);
    } catch (const JsonError& e) {
      throw JsonError("'" + GetLocalFilePath(Filename) + "': " + e.what());
    }
  }

  // The numbered candidate `counter` of a cleared name: a.b.c, 3 -> a.b0003.c.
  static std::string NumberedName(const std::string& clearedName, int counter);

 private:
  static std::filesystem::path CheckedPath(const std::string& name);
  static void SaveText(const std::string& FileName, const std::string& text,
                       bool progressiveFilename);
  static void Save(const std::string& FileName, const void* data, size_t size,
                   bool progressiveFilename);
  // False when there is no file; throws JsonError when it can't be read.
  static bool ReadText(const std::string& Filename, std::string& out);
};

}  // namespace dino
