#pragma once
// Idle libcurl handle pairs kept between transfers, so that the next request
// to the same server reuses the connection the last one left open instead of
// paying a new TCP (and TLS) handshake. A pair is used by one thread at a
// time; the pool itself is safe from any thread.
#include <curl/curl.h>

#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

class CurlHandlePool {
 public:
  struct Pair {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;  // holds the connection cache
  };

  // The process-wide pool.
  static CurlHandlePool& Shared();

  explicit CurlHandlePool(std::size_t maxIdle) : maxIdle_(maxIdle) {}
  ~CurlHandlePool();
  CurlHandlePool(const CurlHandlePool&) = delete;
  CurlHandlePool& operator=(const CurlHandlePool&) = delete;

  // An idle pair with its options reset, or a new one; throws when libcurl
  // cannot make one.
  Pair Take();
  // Gives a pair back after a transfer that ended cleanly; one beyond the
  // idle limit is closed.
  void Give(Pair pair);
  // Closes a pair whose connection state is not to be trusted (a cancelled
  // or failed transfer).
  static void Close(Pair pair);

  // Closes every idle pair and so its open connections.
  void Clear();

 private:
  std::mutex mutex_;
  std::vector<Pair> idle_;
  std::size_t maxIdle_;
};

}  // namespace engine
