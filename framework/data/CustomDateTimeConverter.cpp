/*
 * Formats and parses timestamps of one fixed layout and keeps, per thread, the converter in force.
 * A Scope installs a converter for its lifetime, and Current returns that one or a shared default
 * when none is installed. Neither Write nor Read shifts the time by a zone offset.
 */
#include "data/CustomDateTimeConverter.h"

#include <cstdio>

namespace dino {

namespace {
thread_local const CustomDateTimeConverter* t_current = nullptr;

// Reads exactly n digits and leaves out untouched on failure.
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

bool Is(std::string_view s, size_t at, char c) { return at < s.size() && s[at] == c; }
}  // namespace

std::string CustomDateTimeConverter::Write(DateTime value) const {
  using namespace std::chrono;
  // Rounding down, not towards zero, keeps the time of day positive before 1970: one second before
  // the epoch is 23:59:59 on 1969-12-31. Fractions of a second are dropped, as the text always
  // ends in .000Z.
  auto day = floor<days>(value);
  year_month_day ymd{day};
  hh_mm_ss<seconds> tod{floor<seconds>(value - day)};
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.000Z", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(tod.hours().count()), static_cast<int>(tod.minutes().count()),
                static_cast<int>(tod.seconds().count()));
  return buf;
}

DateTime CustomDateTimeConverter::Read(std::string_view text) const {
  using namespace std::chrono;
  auto bad = [&](const char* why) {
    return JsonError("date '" + std::string(text) + "' is not in the form " + dateTimeFormat_ +
                     ": " + why);
  };
  int y, mo, d, h, mi, s;
  if (!Digits(text, 0, 4, y) || !Is(text, 4, '-') || !Digits(text, 5, 2, mo) || !Is(text, 7, '-') ||
      !Digits(text, 8, 2, d) || !Is(text, 10, 'T') || !Digits(text, 11, 2, h) ||
      !Is(text, 13, ':') || !Digits(text, 14, 2, mi) || !Is(text, 16, ':') ||
      !Digits(text, 17, 2, s))
    throw bad("wrong layout");
  size_t at = 19;
  int millis = 0;
  if (Is(text, at, '.')) {
    size_t start = ++at;
    // The first three digits count as milliseconds: ".5" gives 500 and ".1234" gives 123, because
    // the scale has reached 0 by the fourth digit.
    int scale = 100;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      millis += (text[at] - '0') * scale;
      scale /= 10;
      ++at;
    }
    if (at == start) throw bad("no digits after the point");
  }
  // The Z is optional and changes nothing in the result.
  if (Is(text, at, 'Z')) ++at;
  if (at != text.size()) throw bad("unexpected text after the time");
  year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // The layout check accepts any digits, so a date such as February 30 is caught here.
  if (!ymd.ok()) throw bad("no such day");
  if (h > 23 || mi > 59 || s > 59) throw bad("no such time of day");
  return DateTime{local_days{ymd}} + hours{h} + minutes{mi} + seconds{s} + milliseconds{millis};
}

const CustomDateTimeConverter& CustomDateTimeConverter::Current() {
  static const CustomDateTimeConverter fallback;
  return t_current ? *t_current : fallback;
}

// Only the address is kept, so the converter must outlive the scope. Nested scopes must end in
// reverse order, on the thread that opened them, for the earlier converter to come back.
CustomDateTimeConverter::Scope::Scope(const CustomDateTimeConverter& converter)
    : previous_(t_current) {
  t_current = &converter;
}

CustomDateTimeConverter::Scope::~Scope() { t_current = previous_; }

}  // namespace dino
