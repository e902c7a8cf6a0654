#pragma once
// A GET of an http, https or file:// address on a worker thread (in the
// browser: the browser's fetch, http(s) only), polled from the frame loop (a
// routine can wait for it). Only a 200 answer (or a file:// read) is content:
// every other HTTP status counts as a failure. Destroying the download cancels
// it and joins the worker, so a quit with downloads in flight calls nothing back.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/Sprite.h"

namespace engine {

class AudioClip;

class WebDownload : public AsyncOperation {
 public:
  // Set by the audio module; turns downloaded bytes into a clip (null if it can't).
  using SoundDecoder = std::function<std::shared_ptr<AudioClip>(const std::vector<uint8_t>& bytes,
                                                                const std::string& name)>;

  // Each announced byte adds 1 / this many seconds to the total time-out.
  static constexpr std::size_t kSlowestBytesPerSecond = 64 * 1024;

  static std::shared_ptr<WebDownload> Start(const std::string& url);
  // Headers, time-outs and proxy from `request`; the method is always GET.
  static std::shared_ptr<WebDownload> Start(HttpRequest request);
  // The answer goes to a temporary file beside `saveTo`, not to memory, and
  // replaces `saveTo` only when it is content; otherwise the temporary goes.
  // Bytes() stays empty.
  static std::shared_ptr<WebDownload> Start(HttpRequest request, std::filesystem::path saveTo);
  ~WebDownload() override;
  WebDownload(const WebDownload&) = delete;
  WebDownload& operator=(const WebDownload&) = delete;

  const std::string& Url() const { return request_.url; }
  // Where a successful answer was saved; empty for downloads kept in memory.
  const std::filesystem::path& SavedTo() const { return saveTo_; }
  bool IsDone() const override { return done_.load(std::memory_order_acquire); }
  // From libcurl's byte counts while running (0 when the size is unknown); 1 once done.
  float Progress() const override { return progress_.load(std::memory_order_relaxed); }
  // Empty on success, and while running.
  std::string Error() const override;
  // The HTTP status once done; 0 for file:// and transport failures.
  long Status() const;
  // Blocks up to `timeout` for the end; true when done. For tools and tests.
  bool Wait(std::chrono::milliseconds timeout) const;
  // Stops the transfer; it then ends with the error "cancelled".
  void Cancel();

  // The bytes received (also the server's answer of a failed HTTP request);
  // empty until done.
  const std::vector<uint8_t>& Bytes() const;
  std::string Text() const;
  // The bytes as a picture, made once; null when the download failed or the
  // bytes are not a PNG or SVG (with a warning saying why).
  SpriteHandle Picture() const;
  // The bytes as a sound clip through the decoder; null until one is set.
  std::shared_ptr<AudioClip> Sound() const;
  static void SetSoundDecoder(SoundDecoder decoder);
  // "HTTP status 404 (not found)".
  static std::string StatusText(long status);

 private:
  explicit WebDownload(HttpRequest request);
  void Work();
  void Finish(std::string error, long status);

  HttpRequest request_;
  std::filesystem::path saveTo_;
  // The build platform's transfer: libcurl on a worker thread
  // (platform/native/CurlWebDownload.cpp) or the browser's fetch
  // (platform/web/FetchWebDownload.cpp). Each defines it with Start(request,
  // saveTo), the constructor, the destructor and Cancel.
  struct Transfer;
  friend struct Transfer;
  std::shared_ptr<Transfer> transfer_;
  std::atomic<bool> done_{false};
  std::atomic<float> progress_{0.f};
  // Written by the worker before done_ is set, read-only afterwards.
  std::vector<uint8_t> bytes_;
  std::string error_;
  long status_ = 0;

  mutable std::mutex mutex_;  // guards the waits and the decoded results
  mutable std::condition_variable finished_;
  mutable bool pictureMade_ = false;
  mutable SpriteHandle picture_;
  mutable bool soundMade_ = false;
  mutable std::shared_ptr<AudioClip> sound_;
};

}  // namespace engine
