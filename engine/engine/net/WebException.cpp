/*
 * Passes the message to std::runtime_error for what() and moves the body in.
 */
#include "engine/net/WebException.h"

#include <utility>

namespace engine {

WebException::WebException(long status, std::string body, const std::string& message)
    : std::runtime_error(message), status_(status), body_(std::move(body)) {}

}  // namespace engine
