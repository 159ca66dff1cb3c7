/*
 * Holds the shell's fixed texts and spells numbers out, then joins both into the gate's sum and
 * question.
 */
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
    case Id::WrongTryAgain:
      return "Not quite. Try this one:";
    case Id::Plus:
      return "plus";
  }
  // An id outside the enum gives an empty text, so callers never get null.
  return "";
}

// Below twenty each number has its own name; above, the tens and units are joined: 41 gives
// kTens[4] and kNames[1], "forty-one", while 40 has no units and stays "forty". The two empty
// entries of kTens are never read, since n / 10 is at least 2 there. A negative number or one from
// 100 up comes back as digits.
std::string number(int n) {
  static const char* const kNames[] = {"zero",    "one",     "two",       "three",    "four",
                                       "five",    "six",     "seven",     "eight",    "nine",
                                       "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                       "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  static const char* const kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                      "fifty", "sixty", "seventy", "eighty", "ninety"};
  if (n >= 0 && n < 20) return kNames[n];
  if (n >= 20 && n < 100)
    return std::string(kTens[n / 10]) + (n % 10 ? std::string("-") + kNames[n % 10] : "");
  return std::to_string(n);
}

std::string sum(int first, int second) { return number(first) + " " + text(Id::Plus) + " " + number(second); }

std::string question(int first, int second) { return "What is " + sum(first, second) + "?"; }

}  // namespace words
