/*
 * Turns a setting given as words into an AdSetting, or into an error message that names the
 * expected form. It also holds the table that ties config keys to those setting names, and the
 * format check for application keys.
 */
#include "platform/ads/AdSettings.h"

#include <cctype>
#include <climits>

#include "platform/math/Parse.h"

namespace nv {

namespace {

const char* kUsage =
    "ads interstitial-ready 0|1 | video-available 0|1 | interstitial-load-fails CODE DESC | "
    "video-show-fails CODE DESC | video-outcome rewarded|closed | video-seconds S | "
    "load-seconds S | fill-rate P | show-failure-rate P";

// Joins with single spaces from index first; past the end it gives an empty string.
std::string joinFrom(const std::vector<std::string>& words, size_t first) {
  std::string out;
  for (size_t i = first; i < words.size(); ++i) {
    if (i > first) out += ' ';
    out += words[i];
  }
  return out;
}

}  // namespace

bool parseAdSetting(const std::vector<std::string>& words, AdSetting& out, std::string& error) {
  using Kind = AdSetting::Kind;
  // Every setting needs a name and a value, which also makes the two reads below valid.
  if (words.size() < 2) {
    error = std::string("expected: ") + kUsage;
    return false;
  }
  const std::string& name = words[0];
  const std::string& value = words[1];
  // Clears what an earlier parse left. A later failure can leave this partly filled, so use it
  // only when the result is true.
  out = AdSetting{};
  if (name == "interstitial-ready" || name == "video-available") {
    if (words.size() != 2 || (value != "0" && value != "1")) {
      error = "expected: ads " + name + " 0|1";
      return false;
    }
    out.kind = name == "interstitial-ready" ? Kind::InterstitialReady : Kind::VideoAvailable;
    out.on = value == "1";
  } else if (name == "video-outcome") {
    if (words.size() != 2 || (value != "rewarded" && value != "closed")) {
      error = "expected: ads video-outcome rewarded|closed";
      return false;
    }
    out.kind = Kind::VideoOutcome;
    out.on = value == "rewarded";
  } else if (name == "video-seconds" || name == "load-seconds") {
    // The range tests run only once parseDecimal has succeeded, and both ends are allowed. The
    // message below spells out its limit, so a change to kMaxAdSeconds needs one there too.
    if (words.size() != 2 || !parseDecimal(value, out.number) || out.number < 0 ||
        out.number > kMaxAdSeconds) {
      error =
          quotedText(joinFrom(words, 1)) + " is not a number of seconds from 0 to 3600 (ads " + name + " S)";
      return false;
    }
    out.kind = name == "video-seconds" ? Kind::VideoSeconds : Kind::LoadSeconds;
  } else if (name == "fill-rate" || name == "show-failure-rate") {
    if (words.size() != 2 || !parseDecimal(value, out.number) || out.number < 0 || out.number > 1) {
      error = "expected: ads " + name + " P (a chance from 0 to 1)";
      return false;
    }
    out.kind = name == "fill-rate" ? Kind::FillRate : Kind::ShowFailureRate;
  } else if (name == "interstitial-load-fails" || name == "video-show-fails") {
    long long code = 0;
    // At least one word of description is required. The int bounds make the cast below lossless:
    // "video-show-fails 7 No ads" gives code 7 and description "No ads".
    if (words.size() < 3 || !parseWholeNumber(value, INT_MIN, INT_MAX, code)) {
      error = "expected: ads " + name + " CODE DESC (CODE a whole number)";
      return false;
    }
    out.kind = name == "interstitial-load-fails" ? Kind::InterstitialLoadFails : Kind::VideoShowFails;
    out.error = AdError{static_cast<int>(code), joinFrom(words, 2)};
  } else {
    error = "unknown ads setting " + quotedText(name) + "; expected: " + kUsage;
    return false;
  }
  return true;
}

// The second string in each row must stay a name parseAdSetting accepts, and the third a value it
// allows for that name.
const std::vector<AdConfigKey>& adConfigKeys() {
  static const std::vector<AdConfigKey> keys = {
      {"ads.load_seconds", "load-seconds", "0"},
      {"ads.fill_rate", "fill-rate", "1"},
      {"ads.show_failure_rate", "show-failure-rate", "0"},
  };
  return keys;
}

// Checks form only: exactly 8 hexadecimal digits, in either case. The cast is needed because
// isxdigit is undefined for negative char values.
bool isAdApplicationKey(const std::string& key) {
  if (key.size() != 8) return false;
  for (char c : key)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace nv
