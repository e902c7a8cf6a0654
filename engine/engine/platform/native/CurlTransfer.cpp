/*
 * Carries one request over libcurl, from checked options to a result or an error text. The
 * constructor validates the request, takes a pair of handles from the shared pool and sets the
 * options; Start hands the easy handle to the multi handle, and Finish drives it until it ends, is
 * cancelled or runs out of time. Meanwhile libcurl calls back into the Impl, which counts bytes,
 * collects headers and passes the body to the caller's sink. The destructor returns the pair to
 * the pool after a clean end and closes it otherwise.
 */
#include "engine/platform/native/CurlTransfer.h"

#include <curl/curl.h>

#include "engine/net/UrlScheme.h"
#include "engine/platform/native/CurlHandlePool.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasLineBreak(const std::string& s) {
  return s.find_first_of("\r\n") != std::string::npos || s.find('\0') != std::string::npos;
}

// The characters HTTP allows in a method or header name. A space, colon or line break fails, so a
// name cannot spill into the value or the next line.
bool IsToken(const std::string& s) {
  if (s.empty()) return false;
  return std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

// Header names match whatever their case: a caller's "content-type" counts as Content-Type, so the
// constructor adds no blank line for it.
bool SameName(const std::string& a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often Run looks at the clocks while libcurl has nothing to say.
constexpr milliseconds kWatchInterval{100};

}  // namespace

// libcurl keeps raw pointers to this struct, its error buffer and its body, so it sits on the heap
// at a fixed address for the whole transfer. Only the cancel flag is atomic: Cancel may come from
// another thread, while the other fields belong to the thread that is in Start or Finish.
struct CurlTransfer::Impl {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  bool reusable = false;  // the transfer ended cleanly: its handles may serve the next
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::string body;
  std::string error;  // set early for an address we refuse
  std::vector<std::pair<std::string, std::string>> headers;
  std::size_t received = 0;
  std::size_t maxBytes = 0;
  bool overLimit = false;
  bool sinkFailed = false;
  std::string sinkError;  // why the sink refused the data
  milliseconds stallTimeout{0};
  milliseconds totalTimeout{0};
  std::size_t slowestRate = 0;
  std::uint64_t uploaded = 0;  // from the progress callback
  std::uint64_t headerBytes = 0;
  std::uint64_t announced = 0;  // the answer's announced length, 0 until known
  std::atomic<bool> cancelled{false};
  const Sink* sink = nullptr;
  const ProgressFn* progress = nullptr;
  bool started = false;
  bool added = false;  // in the multi handle: taken out before the handles go back
  CURLMcode startCode = CURLM_OK;
  int running = 0;
  Clock::time_point startTime;

  // Returning 0 for a chunk makes libcurl fail the transfer, and the flags set here tell Finish
  // why. A chunk that would pass the limit is refused whole: with maxBytes 1000 and 900 received,
  // a chunk of 200 gives 1100 and the sink stays at 900. Exactly 1000 is accepted.
  static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Impl*>(user);
    const size_t n = size * count;
    if (self->cancelled.load(std::memory_order_relaxed)) return 0;
    if (self->received + n > self->maxBytes) {
      self->overLimit = true;
      return 0;
    }
    self->received += n;
    // An exception must not unwind through libcurl's C frames, so it is kept as text and reported
    // by Finish.
    try {
      if (self->sink && *self->sink) (*self->sink)(data, n);
    } catch (const std::exception& e) {
      self->sinkFailed = true;
      self->sinkError = e.what();
      return 0;
    } catch (...) {
      self->sinkFailed = true;
      return 0;
    }
    return n;
  }

  // Called once per header line. A line without a colon, such as the blank one that ends the
  // block, adds no header but still counts as movement for the stall watch.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Impl*>(user);
    const std::string_view line(data, size * count);
    self->headerBytes += size * count;
    if (line.rfind("HTTP/", 0) == 0) {
      self->headers.clear();  // a new answer: after a redirect or a 100 Continue
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      self->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * count;
  }

  // A non-zero return aborts the transfer, which lets a cancel take effect inside a long
  // curl_multi_perform. dltotal is 0 while the length is unknown.
  static int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t,
                        curl_off_t ulnow) {
    auto* self = static_cast<Impl*>(user);
    if (self->cancelled.load(std::memory_order_relaxed)) return 1;
    self->uploaded = static_cast<std::uint64_t>(ulnow);
    self->announced = static_cast<std::uint64_t>(dltotal);
    if (self->progress && *self->progress) {
      (*self->progress)(static_cast<std::uint64_t>(dlnow), static_cast<std::uint64_t>(dltotal));
    }
    return 0;
  }
};

CurlTransfer::CurlTransfer(const HttpRequest& request, bool allowFile)
    : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  Impl& d = *impl_;
  d.maxBytes = request.maxResponseBytes;

  // The checks that throw come before the handles are taken, because a constructor that throws
  // runs no destructor to give them back.
  if (!IsToken(request.method)) throw std::invalid_argument("invalid HTTP method");
  bool hasContentType = false;
  for (const auto& [name, value] : request.headers) {
    if (!IsToken(name)) throw std::invalid_argument("invalid HTTP header name \"" + name + "\"");
    // The value is not quoted: it may be a credential.
    if (HasLineBreak(value)) {
      throw std::invalid_argument("HTTP header \"" + name + "\" has a line break in its value");
    }
    hasContentType = hasContentType || SameName(name, "Content-Type");
  }

  const std::string scheme = UrlScheme(request.url);
  const bool web = scheme == "http" || scheme == "https";
  // A refused address does not throw: the text waits in error, Start then sends nothing and Finish
  // returns false.
  if (!web && !(allowFile && scheme == "file")) {
    d.error = allowFile ? "not an http, https or file address" : "not an http or https address";
  }

  const CurlHandlePool::Pair pair = CurlHandlePool::Shared().Take();
  d.easy = pair.easy;
  d.multi = pair.multi;
  CURL* e = d.easy;

  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, d.errorBuffer);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, allowFile ? "http,https,file" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // Redirects never reach file:// or another protocol, and never step down to plain http.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  // Stall and total time-outs are watched by Run: libcurl's low-speed limit
  // is an average over its window and fires seconds late.
  d.stallTimeout = request.stallTimeout;
  d.totalTimeout = request.totalTimeout;
  d.slowestRate = request.slowestBytesPerSecond;
  if (request.proxy) {
    const std::string proxy =
        "http://" + request.proxy->host + ":" + std::to_string(request.proxy->port);
    curl_easy_setopt(e, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(e, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    curl_easy_setopt(e, CURLOPT_NOPROXY, "");
  } else {
    // An empty proxy also ignores the *_proxy environment variables.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
  }

  // libcurl does not copy POSTFIELDS, so the body is kept here and the caller's request may go
  // away after the constructor.
  d.body = request.body;
  const bool sendsBody = !d.body.empty() || request.method == "POST" || request.method == "PUT" ||
                         request.method == "PATCH";
  // POST needs no option of its own: setting POSTFIELDS below selects it. For PUT and PATCH,
  // CUSTOMREQUEST only swaps the verb in the request line.
  if (request.method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (request.method != "POST") {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  if (sendsBody) {
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(d.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, d.body.data());
  }

  for (const auto& [name, value] : request.headers) {
    // "Name;" is libcurl's way to send a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    d.headerList = curl_slist_append(d.headerList, line.c_str());
  }
  // Only the content type the caller gave, and no 100-continue round trip.
  if (sendsBody && !hasContentType) d.headerList = curl_slist_append(d.headerList, "Content-Type:");
  d.headerList = curl_slist_append(d.headerList, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, d.headerList);

  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &d);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &d);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &d);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
}

CurlTransfer::~CurlTransfer() {
  // Started but never finished: the handles are not fit to serve another.
  if (impl_->added) curl_multi_remove_handle(impl_->multi, impl_->easy);
  const CurlHandlePool::Pair pair{impl_->easy, impl_->multi};
  // Set only by a Finish that ended well, so a transfer that was never started, failed or was
  // cancelled has its pair closed.
  if (impl_->reusable) {
    CurlHandlePool::Shared().Give(pair);
  } else {
    CurlHandlePool::Close(pair);
  }
  curl_slist_free_all(impl_->headerList);
}

bool CurlTransfer::Run(const Sink& sink, const ProgressFn& progress) {
  Start(sink, progress);
  return Finish();
}

void CurlTransfer::Start(const Sink& sink, const ProgressFn& progress) {
  Impl& d = *impl_;
  if (d.started) return;
  d.started = true;
  // Empty ones are not kept: a defaulted argument is gone once Start returns.
  d.sink = sink ? &sink : nullptr;
  d.progress = progress ? &progress : nullptr;
  if (!d.error.empty() || d.cancelled) return;
  d.startTime = Clock::now();
  // The multi interface, unlike curl_easy_perform, can be woken to cancel at once.
  d.startCode = curl_multi_add_handle(d.multi, d.easy);
  if (d.startCode != CURLM_OK) return;
  d.added = true;
  // running may already be 0 here, when the transfer fails at once; Finish then skips its loop and
  // reads the result.
  d.startCode = curl_multi_perform(d.multi, &d.running);
}

bool CurlTransfer::Finish() {
  Impl& d = *impl_;
  if (!d.started) {
    d.error = "the transfer was not started";
    return false;
  }
  if (!d.error.empty()) return false;
  if (!d.added && d.cancelled) {
    d.error = "cancelled";
    return false;
  }

  CURLMcode mc = d.startCode;
  int running = d.running;
  Clock::time_point lastMoved = d.startTime;
  std::uint64_t moved = 0;
  std::string timedOut;
  while (mc == CURLM_OK && running != 0 && !d.cancelled) {
    const Clock::time_point now = Clock::now();
    // Body, header and upload bytes all count as movement. Name lookup and connecting do not, so
    // the stall limit covers that phase too, counted from Start.
    if (d.received + d.headerBytes + d.uploaded != moved) {
      moved = d.received + d.headerBytes + d.uploaded;
      lastMoved = now;
    }
    milliseconds wait = kWatchInterval;
    if (d.stallTimeout.count() > 0) {
      const auto left = d.stallTimeout - (now - lastMoved);
      if (left <= Clock::duration::zero()) {
        timedOut = "no data for " + std::to_string(d.stallTimeout.count()) + " ms";
        break;
      }
      // Rounded up: 0.4 ms left would otherwise become a wait of 0, and the loop would spin until
      // the limit.
      wait = std::min(wait, std::chrono::ceil<milliseconds>(left));
    }
    if (d.totalTimeout.count() > 0) {
      // The limit grows with the announced length: with a total of 30000 ms, 50000000 bytes
      // announced and a slowest rate of 1000000 bytes per second, it becomes 30000 + 50000 = 80000
      // ms. Until the length is known, announced is 0 and the plain total applies.
      milliseconds limit = d.totalTimeout;
      if (d.slowestRate > 0)
        limit += milliseconds(static_cast<milliseconds::rep>(d.announced * 1000 / d.slowestRate));
      const auto left = limit - (now - d.startTime);
      if (left <= Clock::duration::zero()) {
        timedOut = "not finished within " + std::to_string(limit.count()) + " ms";
        break;
      }
      wait = std::min(wait, std::chrono::ceil<milliseconds>(left));
    }
    mc = curl_multi_poll(d.multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    if (mc == CURLM_OK) mc = curl_multi_perform(d.multi, &running);
  }

  CURLcode result = CURLE_OK;
  bool finished = false;
  int left = 0;
  // The result has to be copied out before the handle is removed, since removing it invalidates
  // the message.
  while (CURLMsg* msg = curl_multi_info_read(d.multi, &left)) {
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == d.easy) {
      result = msg->data.result;
      finished = true;
    }
  }
  curl_multi_remove_handle(d.multi, d.easy);
  d.added = false;
  // An HTTP error status still counts as a clean end: result covers the transport only, so a 404
  // leaves the connection reusable.
  d.reusable = finished && result == CURLE_OK && !d.cancelled;
  d.sink = nullptr;
  d.progress = nullptr;

  // Order matters: a cancel seen by a callback also shows up as a libcurl error, and a time-out
  // leaves no result, so the specific reasons are tested before the general ones.
  if (d.cancelled) {
    d.error = "cancelled";
    return false;
  }
  if (!timedOut.empty()) {
    d.error = "timed out: " + timedOut;
    return false;
  }
  if (mc != CURLM_OK) {
    d.error = curl_multi_strerror(mc);
    return false;
  }
  if (!finished) {
    d.error = "the transfer ended without a result";
    return false;
  }
  if (result != CURLE_OK) {
    if (d.overLimit) {
      d.error = "answer longer than " + std::to_string(d.maxBytes) + " bytes (stopped there)";
    } else if (d.sinkFailed) {
      d.error = d.sinkError.empty() ? "out of memory while receiving the answer"
                                    : "the answer could not be kept: " + d.sinkError;
    } else {
      d.error = d.errorBuffer[0] ? d.errorBuffer : curl_easy_strerror(result);
      while (!d.error.empty() && (d.error.back() == '\n' || d.error.back() == '\r')) {
        d.error.pop_back();
      }
    }
    return false;
  }
  return true;
}

// The flag goes first, so that the loop sees it once the wakeup ends its poll. It is never
// cleared: a cancel before Start makes Finish report it without sending anything.
void CurlTransfer::Cancel() {
  impl_->cancelled = true;
  curl_multi_wakeup(impl_->multi);
}

long CurlTransfer::Status() const {
  long status = 0;
  curl_easy_getinfo(impl_->easy, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

// Moves the list out, so a second call finds nothing. It holds the headers of the last answer
// only, as earlier ones were dropped at each status line.
std::vector<std::pair<std::string, std::string>> CurlTransfer::TakeHeaders() {
  return std::move(impl_->headers);
}

const std::string& CurlTransfer::Error() const { return impl_->error; }

std::string CurlTransfer::Describe(const std::string& url) { return DescribeUrl(url); }

}  // namespace engine
