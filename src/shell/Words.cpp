#include "shell/Words.h"

namespace words {

const char* text(Id id) {
  switch (id) {
    case Id::GoodTry:
      return "Good try!";
    case Id::ForGrownUps:
      return "For grown-ups";
    case Id::GateLocked:
      return "Try again in a minute";
    case Id::Plus:
      return "plus";
  }
  return "";
}

std::string number(int n) {
  static const char* const kNames[] = {"zero",     "one",      "two",      "three",   "four",    "five",
                                       "six",      "seven",    "eight",    "nine",    "ten",     "eleven",
                                       "twelve",   "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
                                       "eighteen", "nineteen", "twenty"};
  if (n >= 0 && n <= 20) return kNames[n];
  return std::to_string(n);
}

}  // namespace words
