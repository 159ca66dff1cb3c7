#include "platform/math/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nv {

namespace {
// A single-precision value carries about seven decimal digits; rounding for display starts from
// those digits rather than from the exact binary value, so 2.675f shows "2.68" as written.
constexpr int kSignificantDigits = 7;
constexpr int kDecimals = 2;
}  // namespace

std::string formatTwoDecimals(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

  // printf rounds the exact value correctly to the requested digits: "d.dddddde+XX".
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, std::fabs(static_cast<double>(value)));
  std::string digits;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

  // Keep the digits down to the hundredths; the next one decides the rounding.
  int keep = exponent + 1 + kDecimals;
  std::string hundredths;
  if (value == 0 || keep < 0) {
    hundredths = "0";
  } else if (keep >= static_cast<int>(digits.size())) {
    hundredths = digits + std::string(keep - digits.size(), '0');
  } else {
    hundredths = digits.substr(0, keep);
    if (digits[keep] >= '5') {
      int i = keep - 1;
      for (; i >= 0 && hundredths[i] == '9'; --i) hundredths[i] = '0';
      if (i >= 0) ++hundredths[i];
      else hundredths.insert(hundredths.begin(), '1');
    }
    if (hundredths.empty()) hundredths = "0";
  }

  if (hundredths.size() < kDecimals + 1) hundredths.insert(0, kDecimals + 1 - hundredths.size(), '0');
  bool allZero = hundredths.find_first_not_of('0') == std::string::npos;
  std::string out = (value < 0 && !allZero) ? "-" : "";
  out += hundredths.substr(0, hundredths.size() - kDecimals);
  out += '.';
  out += hundredths.substr(hundredths.size() - kDecimals);
  return out;
}

std::string formatInt(long long value) { return std::to_string(value); }

}  // namespace nv
