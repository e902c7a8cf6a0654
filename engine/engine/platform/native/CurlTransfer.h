#pragma once
// One libcurl transfer with the options every request of the host uses: TLS
// verification, http and https only (file too for the download facility),
// at most five redirects that never leave http(s) nor step down from https,
// connect and stall time-outs, no signals, and no proxy unless one is given.
// Used by HttpClient and WebDownload only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

class CurlTransfer {
 public:
  using Sink = std::function<void(const char* data, std::size_t size)>;
  using ProgressFn = std::function<void(std::uint64_t received, std::uint64_t total)>;

  // Throws std::invalid_argument for a malformed method or header.
  CurlTransfer(const HttpRequest& request, bool allowFile);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Blocks until the transfer ends; false on a transport failure (see Error()).
  // Call once. Start then Finish do the same in two steps.
  bool Run(const Sink& sink, const ProgressFn& progress = nullptr);
  // Does what needs no waiting: on a kept-alive connection the request is
  // written at once, a new one starts connecting (the resolver does not
  // block). The sink and progress must outlive Finish.
  void Start(const Sink& sink, const ProgressFn& progress = nullptr);
  // Waits for the rest, on this thread or another (never both at once).
  bool Finish();
  // Stops a running Run soon (or the next one at once); safe from any thread.
  void Cancel();

  // The status of the final answer; 0 for file:// and transport failures.
  long Status() const;
  std::vector<std::pair<std::string, std::string>> TakeHeaders();
  const std::string& Error() const;

  // The URL fit for messages and logs: no credentials, query or fragment.
  static std::string Describe(const std::string& url);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
