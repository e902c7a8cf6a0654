#pragma once
// Whether an address names this machine: its host is "localhost", ::1 or an
// IPv4 address in 127.0.0.0/8 (written as four decimal numbers). Credentials
// before an "@" are not the host: http://127.0.0.1@example.org/ is not here.
#include <string>

namespace engine {

// The host of `url` ("http://[::1]:80/x" gives "::1"), lower-cased; empty
// when there is no "://".
std::string UrlHost(const std::string& url);
bool IsLoopbackUrl(const std::string& url);

}  // namespace engine
