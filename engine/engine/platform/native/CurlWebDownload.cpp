// The download outside the browser: libcurl on a worker thread of its own.
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "engine/net/UrlScheme.h"
#include "engine/net/WebDownload.h"
#include "engine/platform/native/CurlTransfer.h"
#include "engine/settings/AtomicFile.h"

namespace engine {

struct WebDownload::Transfer {
  explicit Transfer(const HttpRequest& request) : curl(request, /*allowFile=*/true) {}
  CurlTransfer curl;
  std::thread worker;
};

std::shared_ptr<WebDownload> WebDownload::Start(HttpRequest request, std::filesystem::path saveTo) {
  request.method = "GET";
  request.body.clear();
  // A large file on a slow line may take longer than a REST answer.
  if (request.slowestBytesPerSecond == 0) request.slowestBytesPerSecond = kSlowestBytesPerSecond;
  std::shared_ptr<WebDownload> download(new WebDownload(std::move(request)));
  download->saveTo_ = std::move(saveTo);
  // The worker starts only once the object is whole.
  if (download->transfer_)
    download->transfer_->worker = std::thread([d = download.get()] { d->Work(); });
  return download;
}

WebDownload::WebDownload(HttpRequest request) : request_(std::move(request)) {
  try {
    transfer_ = std::make_shared<Transfer>(request_);
  } catch (const std::exception& e) {
    Finish(e.what(), 0);
  }
}

WebDownload::~WebDownload() {
  if (!transfer_) return;
  transfer_->curl.Cancel();
  if (transfer_->worker.joinable()) transfer_->worker.join();
}

void WebDownload::Work() {
  const std::string what = DescribeUrl(request_.url);
  try {
    std::unique_ptr<AtomicFile::Writer> file;
    if (!saveTo_.empty()) file = std::make_unique<AtomicFile::Writer>(saveTo_);
    const bool ok = transfer_->curl.Run(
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
      Finish(what + ": " + transfer_->curl.Error(), 0);
      return;
    }
    // Only a whole 200 answer is content: a 204, a 304 or a redirect that
    // led nowhere would otherwise pass for the file (and be cached as it).
    const long status = transfer_->curl.Status();
    const bool content = status == 200 || UrlScheme(request_.url) == "file";
    if (content && file) file->Commit();
    Finish(content ? std::string() : what + ": " + StatusText(status), status);
  } catch (const std::exception& e) {
    // Nothing may escape the worker thread.
    Finish(what + ": " + e.what(), 0);
  }
}

void WebDownload::Cancel() {
  if (transfer_) transfer_->curl.Cancel();
}

}  // namespace engine
