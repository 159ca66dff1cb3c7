#include "platform/math/Parse.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace nv {

bool parseWholeNumber(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first foreign character, so the end check refuses "12ab"; a number too
  // big for long long comes back as an error.
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

// std::from_chars for doubles is missing from the browser build's library.
bool parseDecimal(const std::string& text, double& out) {
  // strtod() alone would also take leading spaces, hex, "inf" and "nan"; this character check
  // stops them first.
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // "1-2" fails the end check, and "1e999" overflows to infinity and is refused.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool isPlainHttpsLink(const std::string& url) {
  static const std::string kScheme = "https://";
  // A longer text than the scheme guarantees that the character after it exists for the host
  // check.
  if (url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  if (url[kScheme.size()] == '/') return false;  // no host
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

namespace {

// Length of the valid UTF-8 sequence at `i` that is not a C1 control character, else 0.
size_t printableSequence(const std::string& s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  // F5..FF never start a sequence: they would spell points past U+10FFFF.
  size_t length = lead >= 0xf0 && lead <= 0xf4  ? 4
                  : lead >= 0xe0 && lead < 0xf0 ? 3
                  : lead >= 0xc2 && lead < 0xe0 ? 2
                                                : 0;
  if (length == 0 || i + length > s.size()) return 0;
  unsigned point = lead & (0xff >> (length + 1));
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    point = (point << 6) | (byte(i + k) & 0x3f);
  }
  static const unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kSmallest[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
  if (point <= 0x9f) return 0;  // C1 controls
  return length;
}

// `starts` gets where each piece of the output begins: a byte, a UTF-8 sequence or an escape,
// none of which a shortened message may cut in two.
std::string escaped(const std::string& s, std::vector<size_t>& starts) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    starts.push_back(out.size());
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += s[i++];
    } else if (size_t n = c >= 0x80 ? printableSequence(s, i) : 0) {
      out.append(s, i, n);
      i += n;
    } else {
      if (c == '\t') out += "\\t";
      else if (c == '\n') out += "\\n";
      else if (c == '\r') out += "\\r";
      else {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
      }
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string printableText(const std::string& text, size_t maxBytes) {
  std::vector<size_t> starts;
  std::string out = escaped(text, starts);
  static const std::string kGap = "…";
  if (out.size() <= maxBytes || maxBytes <= kGap.size() + 2) return out;
  size_t keep = (maxBytes - kGap.size()) / 2;
  // The head ends at the last piece that fits whole, the tail starts at the first that does.
  size_t headEnd = *(std::upper_bound(starts.begin(), starts.end(), keep) - 1);
  auto tail = std::lower_bound(starts.begin(), starts.end(), out.size() - keep);
  size_t tailStart = tail == starts.end() ? out.size() : *tail;
  return out.substr(0, headEnd) + kGap + out.substr(tailStart);
}

std::string quotedText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace nv
