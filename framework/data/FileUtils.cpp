/*
 * Turns names into paths under the data folder and reads, writes and deletes files there.
 * Operations that touch the disk get their path from CheckedPath, so a refused name throws before
 * a file is opened or changed. Both savers meet in Save, which picks the final name, makes the
 * folders and hands the bytes to AtomicFile, while ReadText supplies the text that LoadFile
 * parses.
 */
#include "data/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "engine/settings/AtomicFile.h"
#include "engine/settings/DataFolder.h"

namespace dino {

namespace fs = std::filesystem;

fs::path FileUtils::CheckedPath(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("FileUtils: empty file name");
  const fs::path p(name);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    throw std::invalid_argument("FileUtils: file name '" + name +
                                "' is absolute; names are relative to the data folder");
  // Whole parts are compared, so "a..b" passes, while "a/../b" is refused even though it would end
  // up inside the folder.
  for (const auto& part : p)
    if (part == "..")
      throw std::invalid_argument("FileUtils: file name '" + name +
                                  "' leaves the data folder through '..'");
  const fs::path folder = engine::DataFolder::Resolve();
  const fs::path full = folder / p;
  // A symbolic link inside the folder is never followed out of it.
  std::error_code ec;
  // weakly_canonical resolves the part that exists and accepts a missing tail, so the name of a
  // file yet to be written can be checked too.
  const fs::path root = fs::weakly_canonical(folder, ec);
  const fs::path real = ec ? fs::path() : fs::weakly_canonical(full, ec);
  if (!ec) {
    // Compared part by part, not as text: with root /x/data, a target /x/data2/f stops at data
    // against data2 and is refused, though its text begins with the root's.
    const auto [r, t] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (r != root.end())
      throw std::invalid_argument("FileUtils: file name '" + name +
                                  "' leads out of the data folder through a symbolic link");
  }
  return full;
}

std::string FileUtils::GetLocalFilePath(const std::string& FileName) {
  return CheckedPath(FileName).string();
}

// "a.png?v=2" gives "a.png"; "?v=2" gives an empty name, which CheckedPath then refuses.
std::string FileUtils::ClearFileName(const std::string& FileName) {
  return FileName.substr(0, FileName.find('?'));
}

bool FileUtils::FileExists(const std::string& FileName) {
  std::error_code ec;
  return fs::is_regular_file(CheckedPath(ClearFileName(FileName)), ec);
}

bool FileUtils::DeleteFile(const std::string& FileName) {
  // A folder is not a regular file, so it yields false here and is not removed.
  if (!FileExists(FileName)) return false;
  fs::remove(CheckedPath(ClearFileName(FileName)));
  return true;
}

Bytes FileUtils::OpenFile(const std::string& FileName) {
  const fs::path path = CheckedPath(ClearFileName(FileName));
  std::error_code ec;
  if (!fs::exists(fs::status(path, ec)))
    throw fs::filesystem_error("Can't open", path,
                               std::make_error_code(std::errc::no_such_file_or_directory));
  // Folders, pipes and files past the limit are refused with what they are,
  // rather than sized as 2^63 bytes or waited on.
  const std::string text = engine::AtomicFile::Read(path, kMaxOpenFileBytes);
  return Bytes(text.begin(), text.end());
}

std::string FileUtils::NumberedName(const std::string& clearedName, int counter) {
  // Only the file's own name is split, so a dot in a folder name stays put.
  const size_t slash = clearedName.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = clearedName.rfind('.');
  std::string stem, extension;
  // No dot in the last segment: the number goes in front, so "pics.v2/cat" with 3 becomes
  // "pics.v2/0003.cat".
  if (dot == std::string::npos || dot < base) {
    stem = clearedName.substr(0, base);
    extension = clearedName.substr(base);
  } else {
    stem = clearedName.substr(0, dot);
    extension = clearedName.substr(dot + 1);
  }
  // The width is a minimum: 7 gives 0007, 10000 keeps its five digits, and 16 bytes hold any
  // 32-bit int.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", counter);
  return stem + digits + "." + extension;
}

void FileUtils::SaveToFile(const std::string& FileName, const Bytes& Content,
                           bool progressiveFilename) {
  Save(FileName, Content.data(), Content.size(), progressiveFilename);
}

void FileUtils::SaveText(const std::string& FileName, const std::string& text,
                         bool progressiveFilename) {
  Save(FileName, text.data(), text.size(), progressiveFilename);
}

void FileUtils::Save(const std::string& FileName, const void* data, size_t size,
                     bool progressiveFilename) {
  const std::string cleared = ClearFileName(FileName);
  fs::path path = CheckedPath(cleared);
  if (progressiveFilename) {
    std::error_code ec;
    // Each candidate is built from the cleared name, not from the last one tried, so numbers don't
    // pile up; a folder of that name counts as taken too.
    for (int counter = 0; fs::exists(path, ec); ++counter)
      path = CheckedPath(NumberedName(cleared, counter));
  }
  engine::DataFolder::Path();  // made on first write
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  // Replaced in one step, never deleted first: a crash keeps the old file.
  engine::AtomicFile::Write(path, std::string_view(static_cast<const char*>(data), size));
}

bool FileUtils::ReadText(const std::string& Filename, std::string& out) {
  const fs::path path = CheckedPath(Filename);
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return false;
  if (!fs::is_regular_file(status))
    throw JsonError("'" + path.string() + "': not a regular file (a folder, a pipe or a device)");
  const auto size = fs::file_size(path, ec);
  if (ec) throw JsonError("'" + path.string() + "': can't read: " + ec.message());
  if (size > kMaxJsonFileBytes)
    throw JsonError("'" + path.string() + "': " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(kMaxJsonFileBytes) + " a JSON file may hold");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw JsonError("'" + path.string() + "': can't open");
  out.resize(static_cast<size_t>(size));
  // An empty file skips the read and returns true with empty text; a file that shrank since it was
  // measured gives a short read, which fails the stream and throws.
  if (size > 0 && !in.read(out.data(), static_cast<std::streamsize>(size)))
    throw JsonError("'" + path.string() + "': can't read");
  return true;
}

}  // namespace dino
