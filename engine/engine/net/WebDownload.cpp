#include "engine/net/WebDownload.h"

#include <exception>
#include <utility>

#include "engine/assets/SpriteMaker.h"
#include "engine/core/Log.h"
#include "engine/net/CurlTransfer.h"
#include "engine/net/UrlScheme.h"
#include "engine/settings/AtomicFile.h"

namespace engine {
namespace {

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
  return Start(std::move(request), {});
}

#ifndef __EMSCRIPTEN__
// The browser's versions are in FetchWebDownload.cpp.
std::shared_ptr<WebDownload> WebDownload::Start(HttpRequest request, std::filesystem::path saveTo) {
  request.method = "GET";
  request.body.clear();
  // A large file on a slow line may take longer than a REST answer.
  if (request.slowestBytesPerSecond == 0) request.slowestBytesPerSecond = kSlowestBytesPerSecond;
  std::shared_ptr<WebDownload> download(new WebDownload(std::move(request)));
  download->saveTo_ = std::move(saveTo);
  // The worker starts only once the object is whole.
  if (download->transfer_) download->worker_ = std::thread([d = download.get()] { d->Work(); });
  return download;
}

WebDownload::WebDownload(HttpRequest request) : request_(std::move(request)) {
  try {
    transfer_ = std::make_unique<CurlTransfer>(request_, /*allowFile=*/true);
  } catch (const std::exception& e) {
    Finish(e.what(), 0);
  }
}

WebDownload::~WebDownload() {
  if (transfer_) transfer_->Cancel();
  if (worker_.joinable()) worker_.join();
}

void WebDownload::Work() {
  const std::string what = DescribeUrl(request_.url);
  try {
    std::unique_ptr<AtomicFile::Writer> file;
    if (!saveTo_.empty()) file = std::make_unique<AtomicFile::Writer>(saveTo_);
    const bool ok = transfer_->Run(
        [this, &file](const char* data, std::size_t size) {
          if (file) {
            file->Append(std::string_view(data, size));
            return;
          }
          bytes_.insert(bytes_.end(), reinterpret_cast<const uint8_t*>(data),
                        reinterpret_cast<const uint8_t*>(data) + size);
        },
        [this](uint64_t received, uint64_t total) {
          if (total == 0) return;  // size not announced
          const double part = static_cast<double>(received) / static_cast<double>(total);
          progress_.store(static_cast<float>(part < 1.0 ? part : 1.0), std::memory_order_relaxed);
        });
    if (!ok) {
      Finish(what + ": " + transfer_->Error(), 0);
      return;
    }
    // Only a whole 200 answer is content: a 204, a 304 or a redirect that
    // led nowhere would otherwise pass for the file (and be cached as it).
    const long status = transfer_->Status();
    const bool content = status == 200 || UrlScheme(request_.url) == "file";
    if (content && file) file->Commit();
    Finish(content ? std::string() : what + ": " + StatusText(status), status);
  } catch (const std::exception& e) {
    // Nothing may escape the worker thread.
    Finish(what + ": " + e.what(), 0);
  }
}

#endif

void WebDownload::Finish(std::string error, long status) {
  error_ = std::move(error);
  status_ = status;
  progress_.store(1.f, std::memory_order_relaxed);
  {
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

#ifndef __EMSCRIPTEN__
void WebDownload::Cancel() {
  if (transfer_) transfer_->Cancel();
}
#endif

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
    pictureMade_ = true;
    try {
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
    std::lock_guard lock(DecoderMutex());
    decoder = Decoder();
  }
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

void WebDownload::SetSoundDecoder(SoundDecoder decoder) {
  std::lock_guard lock(DecoderMutex());
  Decoder() = std::move(decoder);
}

}  // namespace engine
