/*
 * Holds the part of a download that does not depend on the transfer: the start shortcuts, the
 * hand-over of the result and its decoding. Finish publishes the outcome by setting done_ last,
 * and the getters test IsDone before they touch the plain fields. Pictures and sounds are decoded
 * on first request, on the caller's thread, and then kept.
 */
#include "engine/net/WebDownload.h"

#include <exception>
#include <utility>

#include "engine/assets/SpriteMaker.h"
#include "engine/core/Log.h"
#include "engine/net/UrlScheme.h"

namespace engine {
namespace {

// Function-local statics are built on first use, so a decoder can be installed even during static
// initialisation.
std::mutex& DecoderMutex() {
  static std::mutex mutex;
  return mutex;
}

WebDownload::SoundDecoder& Decoder() {
  static WebDownload::SoundDecoder decoder;
  return decoder;
}

}  // namespace

std::string WebDownload::StatusText(long status) {
  const char* name = nullptr;
  switch (status) {
    case 204:
      name = "no content";
      break;
    case 304:
      name = "not modified";
      break;
    case 400:
      name = "bad request";
      break;
    case 401:
      name = "unauthorized";
      break;
    case 403:
      name = "forbidden";
      break;
    case 404:
      name = "not found";
      break;
    case 410:
      name = "gone";
      break;
    case 429:
      name = "too many requests";
      break;
    case 500:
      name = "server error";
      break;
    case 502:
      name = "bad gateway";
      break;
    case 503:
      name = "service unavailable";
      break;
    case 504:
      name = "gateway time-out";
      break;
    default:
      break;
  }
  std::string text = "HTTP status " + std::to_string(status);
  // Named codes win, so 304 is "not modified", while 301 gets the redirect text and 418 just its
  // number.
  if (name)
    text += std::string(" (") + name + ")";
  else if (status >= 300 && status < 400)
    text += " (a redirect that led nowhere)";
  return text;
}

std::shared_ptr<WebDownload> WebDownload::Start(const std::string& url) {
  HttpRequest request;
  request.url = url;
  return Start(std::move(request));
}

std::shared_ptr<WebDownload> WebDownload::Start(HttpRequest request) {
  // An empty save path keeps the answer in memory.
  return Start(std::move(request), {});
}

void WebDownload::Finish(std::string error, long status) {
  // Error, status and progress must be stored before done_: its release store makes them visible
  // to a thread that sees IsDone.
  error_ = std::move(error);
  status_ = status;
  progress_.store(1.f, std::memory_order_relaxed);
  {
    // Without the lock, done_ could be set between a waiter's test and its sleep, and the wake-up
    // would be lost.
    std::lock_guard lock(mutex_);
    done_.store(true, std::memory_order_release);
  }
  finished_.notify_all();
}

std::string WebDownload::Error() const { return IsDone() ? error_ : std::string(); }

long WebDownload::Status() const { return IsDone() ? status_ : 0; }

bool WebDownload::Wait(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return finished_.wait_for(lock, timeout, [this] { return IsDone(); });
}

const std::vector<uint8_t>& WebDownload::Bytes() const {
  static const std::vector<uint8_t> kNone;
  return IsDone() ? bytes_ : kNone;
}

std::string WebDownload::Text() const {
  const auto& bytes = Bytes();
  return std::string(bytes.begin(), bytes.end());
}

SpriteHandle WebDownload::Picture() const {
  if (!IsDone() || !error_.empty()) return nullptr;
  std::lock_guard lock(mutex_);
  if (!pictureMade_) {
    // Set before the attempt, so bytes that fail to decode are warned about once and give null
    // from then on.
    pictureMade_ = true;
    try {
      // The shortened address keeps credentials and query out of the picture's name.
      const std::string what = DescribeUrl(request_.url);
      picture_ = SpriteMaker::Make(bytes_, what, what);
    } catch (const std::exception& e) {
      Log::Warning(std::string("WebDownload: not a picture: ") + e.what());
    }
  }
  return picture_;
}

std::shared_ptr<AudioClip> WebDownload::Sound() const {
  if (!IsDone() || !error_.empty()) return nullptr;
  SoundDecoder decoder;
  {
    // Copied out under its own lock, so a slow decode does not hold up SetSoundDecoder.
    std::lock_guard lock(DecoderMutex());
    decoder = Decoder();
  }
  // Returns before soundMade_ is set, so a later call can still succeed once a decoder is
  // installed.
  if (!decoder) return nullptr;
  std::lock_guard lock(mutex_);
  if (!soundMade_) {
    soundMade_ = true;
    try {
      sound_ = decoder(bytes_, request_.url);
    } catch (const std::exception& e) {
      Log::Warning("WebDownload: " + DescribeUrl(request_.url) + " is not a sound: " + e.what());
    }
  }
  return sound_;
}

// Affects only sounds not yet made; a kept result, null included, stays.
void WebDownload::SetSoundDecoder(SoundDecoder decoder) {
  std::lock_guard lock(DecoderMutex());
  Decoder() = std::move(decoder);
}

}  // namespace engine
