/*
 * Sends each line to one stderr logger and then to every live LogCapture. Captures register
 * themselves for their lifetime in a global list guarded by a mutex, and an atomic count lets
 * writers skip that mutex when the list is empty. Each capture guards its own lines with a second
 * mutex, so tests can read while other threads log.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::mutex g_captureMutex;
std::vector<LogCapture*> g_captures;
// Lets a line skip the capture lock when no test is listening.
std::atomic<int> g_captureCount{0};

// Built on first use, so logging works at any point of start-up; the static's initialisation is
// thread-safe.
spdlog::logger& Console() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_mt("dino");
    l->set_pattern("%^[%l]%$ %v");
    l->set_level(spdlog::level::info);
    return l;
  }();
  return *logger;
}
}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& line) {
  // However a caller built it, no line floods the log.
  const std::string cut =
      line.size() > kMaxLineBytes ? Excerpt(line, kMaxLineBytes) : std::string();
  // Lines within the limit are used without a copy. A longer one is replaced by its excerpt, which
  // also escapes its newlines and can exceed the limit, since one escaped byte takes four
  // characters.
  const std::string& text = cut.empty() ? line : cut;
  switch (level) {
    case LogLevel::Info:
      Console().info(text);
      break;
    case LogLevel::Warning:
      Console().warn(text);
      break;
    case LogLevel::Error:
      Console().error(text);
      break;
  }
  if (g_captureCount.load(std::memory_order_acquire) == 0) return;
  // Held while the line is delivered: a capture's destructor needs the same mutex, so no capture
  // can vanish during Add. The order is this mutex first, then the capture's own.
  std::lock_guard lock(g_captureMutex);
  for (auto* c : g_captures) c->Add(level, text);
}

bool Log::Wanted(LogLevel level) {
  // Captures receive every level, whatever the console is set to.
  if (g_captureCount.load(std::memory_order_acquire) > 0) return true;
  switch (level) {
    case LogLevel::Info:
      return Console().should_log(spdlog::level::info);
    case LogLevel::Warning:
      return Console().should_log(spdlog::level::warn);
    case LogLevel::Error:
      return Console().should_log(spdlog::level::err);
  }
  return true;
}

void Log::SetConsoleLevel(const std::string& level) {
  // spdlog treats a name it doesn't know as off.
  Console().set_level(spdlog::level::from_str(level == "warning" ? "warn" : level));
}

LogCapture::LogCapture() {
  std::lock_guard lock(g_captureMutex);
  g_captures.push_back(this);
  g_captureCount.fetch_add(1, std::memory_order_release);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(g_captureMutex);
  g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
  g_captureCount.fetch_sub(1, std::memory_order_release);
}

void LogCapture::Add(LogLevel level, const std::string& text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, text});
}

std::vector<LogLine> LogCapture::Lines() const {
  // Returns a copy made under the lock, so the caller can walk it while logging continues.
  std::lock_guard lock(mutex_);
  return lines_;
}

int LogCapture::Count(const std::string& text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::Count(LogLevel level, const std::string& text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text == text;
  }));
}

bool LogCapture::Contains(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

std::string Log::Excerpt(std::string_view outside, std::size_t max) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  const std::string_view shown = outside.substr(0, max);
  out.reserve(shown.size() + 16);
  for (const char c : shown) {
    // char may be signed; without the cast, bytes from 0x80 up could be negative and break the
    // range tests and the table index.
    const auto u = static_cast<unsigned char>(c);
    // Doubled so that a backslash in the input can't be mistaken for the start of an escape.
    if (u == '\\') {
      out += "\\\\";
    } else if (u < 0x20 || u >= 0x7f) {
      // High half first, then low: a newline, 0x0a, becomes \x0a.
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  // Reports the full input size: 100 bytes at a max of 64 show 64 and end in "... (100 bytes)".
  if (shown.size() < outside.size()) out += "... (" + std::to_string(outside.size()) + " bytes)";
  return out;
}

}  // namespace engine
