#pragma once
#include <string>

// Every text a screen shows that is not a name the game was designed with goes through here, so
// one table holds the words a translation changes.
namespace words {

enum class Id {
  GoodTry,        // the title of a result that gained nothing
  ForGrownUps,    // the grown-up gate's heading
  GateLocked,     // the gate after three wrong answers
  WrongTryAgain,  // the gate after a wrong answer
  Plus,           // "seven plus eight"
};

const char* text(Id id);
// A number from 0 to 99 in words ("seven", "forty-one"); others as digits. The catalogues translate
// single words only, so the gate asks sums whose numbers are one word each.
std::string number(int n);
// "forty plus twelve"
std::string sum(int first, int second);
// The gate's question, "What is forty plus twelve?", looked up whole by its "%s plus %s" entry.
std::string question(int first, int second);

}  // namespace words
