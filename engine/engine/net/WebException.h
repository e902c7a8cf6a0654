#pragma once
// A failed HTTP request: an answer with status >= 400 (status and body kept),
// or a transport failure such as a refused connection or a time-out (status 0).
#include <stdexcept>
#include <string>

namespace engine {

class WebException : public std::runtime_error {
 public:
  WebException(long status, std::string body, const std::string& message);

  // The HTTP status, 0 when no answer arrived.
  long Status() const { return status_; }
  bool HasResponse() const { return status_ > 0; }
  // The server's answer body; empty without an answer.
  const std::string& Body() const { return body_; }

 private:
  long status_;
  std::string body_;
};

}  // namespace engine
