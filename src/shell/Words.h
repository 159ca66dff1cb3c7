#pragma once
#include <string>

// Every text a screen shows that is not a name the game was designed with goes through here, so
// one table holds the words a translation changes.
namespace words {

enum class Id {
  GoodTry,      // the title of a result that gained nothing
  ForGrownUps,  // the grown-up gate's heading
  GateLocked,   // the gate after three wrong answers
  Plus,         // "seven plus eight"
};

const char* text(Id id);
// A number from 0 to 20 in words ("seven"); others as digits.
std::string number(int n);

}  // namespace words
