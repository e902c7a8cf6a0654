#pragma once
// One HTTP request as the host sends it. Defaults are the safe ones: no
// proxy, 10 s to connect, 30 s without a byte or 2 minutes in all before the
// transfer is dropped.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
  struct Proxy {
    std::string host;
    int port = 0;
  };

  std::string method = "GET";
  std::string url;
  // Sent as given, in order; names and values must not hold line breaks.
  std::vector<std::pair<std::string, std::string>> headers;
  // Sent when not empty (and always for POST and PUT).
  std::string body;
  std::chrono::milliseconds connectTimeout{10'000};
  // Time without any data moving after which the transfer fails; 0 waits
  // for ever.
  std::chrono::milliseconds stallTimeout{30'000};
  // The whole request, however slowly the data trickles in; 0: no limit.
  std::chrono::milliseconds totalTimeout{120'000};
  // When not 0, an announced answer length adds length / this rate to
  // totalTimeout, so a large download gets the time a slow line needs.
  std::size_t slowestBytesPerSecond = 0;
  // An HTTP proxy; none at all (not even the environment's) when absent.
  std::optional<Proxy> proxy;
  // Longer answers fail instead of filling memory.
  std::size_t maxResponseBytes = std::size_t{256} << 20;
};

}  // namespace engine
