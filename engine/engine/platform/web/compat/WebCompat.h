// Force-included into every file of the browser build: what its older
// standard library lacks, under the standard names.
#pragma once
#ifdef __EMSCRIPTEN__
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

namespace web_compat {

// Shortest "%g" text that reads back as the same value.
template <class F>
to_chars_result ShortestToChars(char* first, char* last, F value, int maxDigits) {
  char buf[40];
  int n = 0;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (static_cast<F>(std::strtod(buf, nullptr)) == value) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  for (int i = 0; i < n; ++i) first[i] = buf[i];
  return {first + n, errc()};
}

// Same rules as the standard: no leading spaces or '+', no "0x".
template <class F>
from_chars_result FloatFromChars(const char* first, const char* last, F& value) {
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
    return {first, errc::invalid_argument};
  const char* p = first + (*first == '-' ? 1 : 0);
  if (last - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    return {first, errc::invalid_argument};
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double d = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = static_cast<F>(d);
  return {stop, errc()};
}

}  // namespace web_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return web_compat::ShortestToChars(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return web_compat::ShortestToChars(first, last, value, 17);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return web_compat::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return web_compat::FloatFromChars(first, last, value);
}

}  // namespace std
#endif
