#pragma once
// Debug log with info, warning and error levels; tests capture lines.
// Process-wide: every thread and every layer writes to the one console, with
// or without a runtime.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);
  static void Write(LogLevel level, const std::string& text);
  // False when a line at `level` would reach neither the console nor a
  // capture: callers that build many lines can skip building them.
  static bool Wanted(LogLevel level);
  // Lowest level written to the console ("info", "warning", "error", "off").
  static void SetConsoleLevel(const std::string& level);

  // Outside text fit for one log line: at most `max` bytes of it, control
  // and non-ASCII bytes as \xNN (a NUL no longer cuts a line short), and
  // "... (N bytes)" when it was cut.
  static constexpr std::size_t kExcerptBytes = 64;
  // Longer lines are cut to an excerpt of this many bytes.
  static constexpr std::size_t kMaxLineBytes = 4096;
  static std::string Excerpt(std::string_view outside, std::size_t max = kExcerptBytes);
};

// Records every line while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<LogLine> Lines() const;
  // Number of lines equal to `text` (at `level`).
  int Count(const std::string& text) const;
  int Count(LogLevel level, const std::string& text) const;
  bool Contains(const std::string& fragment) const;
  void Clear();

 private:
  friend class Log;
  void Add(LogLevel level, const std::string& text);
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
