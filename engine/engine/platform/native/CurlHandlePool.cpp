#include "engine/platform/native/CurlHandlePool.h"

#include <stdexcept>

namespace engine {

CurlHandlePool& CurlHandlePool::Shared() {
  // Never destroyed: a detached request thread may still give a pair back
  // while the process exits.
  static auto* pool = new CurlHandlePool(4);
  return *pool;
}

CurlHandlePool::~CurlHandlePool() {
  for (const Pair& pair : idle_) Close(pair);
}

CurlHandlePool::Pair CurlHandlePool::Take() {
  Pair pair;
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      pair = idle_.back();
      idle_.pop_back();
    }
  }
  if (pair.easy) {
    // Drops every option of the last request (its headers included); the
    // open connections stay in the multi handle.
    curl_easy_reset(pair.easy);
    return pair;
  }
  pair = Pair{curl_easy_init(), curl_multi_init()};
  if (!pair.easy || !pair.multi) {
    Close(pair);
    throw std::runtime_error("libcurl could not start a transfer");
  }
  return pair;
}

void CurlHandlePool::Give(Pair pair) {
  {
    std::lock_guard lock(mutex_);
    if (idle_.size() < maxIdle_) {
      idle_.push_back(pair);
      return;
    }
  }
  Close(pair);
}

void CurlHandlePool::Close(Pair pair) {
  if (pair.multi) curl_multi_cleanup(pair.multi);
  if (pair.easy) curl_easy_cleanup(pair.easy);
}

void CurlHandlePool::Clear() {
  std::vector<Pair> idle;
  {
    std::lock_guard lock(mutex_);
    idle.swap(idle_);
  }
  for (const Pair& pair : idle) Close(pair);
}

}  // namespace engine
