/*
 * Applies one kind of rule table to stored progress in three ways: judging a single write, telling
 * Prefs how to merge a key, and reporting what the store already holds. Callers pass the table in,
 * and ProgressRules() supplies the rows shared between games. The two checks answer with text,
 * where an empty string means nothing to report.
 */
#include "progress/StoredKeyRules.h"

#include <climits>
#include <vector>

#include "progress/Controller.h"

namespace StoredKeyRules {

const std::vector<Rule>& ProgressRules() {
  static const std::vector<Rule> table = {
      {Controller::kCoins, false, 0, INT_MAX, 0, true},
      {Controller::kHighScore, false, 0, INT_MAX, 0, true},
      {Controller::kG2HighScore, false, 0, INT_MAX, 0, true},
      {Controller::kG3HighScore, false, 0, INT_MAX, 0, true},
      {Controller::kG4HighScore, false, 0, INT_MAX, 0, true},
      {Controller::kG1Stars, false, 0, Controller::kMaxStars, 0, true},
      {Controller::kG2Stars, false, 0, Controller::kMaxStars, 0, true},
  };
  return table;
}

std::string CheckWrite(const std::vector<Rule>& rules, const std::string& key,
                       const std::optional<nv::SettingValue>& before,
                       const std::optional<nv::SettingValue>& after) {
  const Rule* rule = nullptr;
  // The loop runs to the end, so if a key had two rows the later one would count.
  for (const Rule& r : rules)
    if (key == r.key) rule = &r;
  if (!rule) return "";
  if (!after) return "stored progress was deleted";
  if (rule->isString) {
    const std::string* text = std::get_if<std::string>(&*after);
    return text && *text == "done" ? "" : "must be the string \"done\"";
  }
  const int* value = std::get_if<int>(&*after);
  if (!value) return "must be a whole number";
  if (*value < rule->min || *value > rule->max)
    return "out of its range " + std::to_string(rule->min) + ".." + std::to_string(rule->max);
  if (rule->onlyUp) {
    const int* old = before ? std::get_if<int>(&*before) : nullptr;
    // An absent or non-integer old value counts as the fallback. With a range of 0..5, going from
    // 3 to 2 is refused, but going from 9 to 2 passes because 9 was never a valid start.
    int was = old ? *old : rule->fallback;
    // A value edited in from outside the range says nothing about the direction.
    if (was >= rule->min && was <= rule->max && *value < was) return "it only ever rises";
  }
  return "";
}

void InstallMergeRules(const std::vector<Rule>& rules) {
  for (const Rule& rule : rules) {
    if (rule.isString) continue;
    // The std::string makes this compare the text of the keys, not their addresses.
    bool total = std::string(rule.key) == Controller::kCoins;
    // Levels are not checked for direction (an edited one may be played lower) but never go back.
    nv::Prefs::setMergeRule(rule.key, total ? nv::MergeRule::Add : nv::MergeRule::KeepHighest, rule.min,
                            rule.max);
  }
}

std::string OutOfRange(const std::vector<Rule>& rules, const nv::SettingEntries& stored) {
  std::string named;
  for (const Rule& rule : rules) {
    auto it = stored.find(rule.key);
    if (rule.isString || it == stored.end()) continue;
    const int* value = std::get_if<int>(&it->second);
    // A value of another type is passed over; only integers are measured against the range.
    if (!value || (*value >= rule.min && *value <= rule.max)) continue;
    // Builds entries such as "NomviaG1stars 9 (0..5)", with a comma before each one after the
    // first.
    named += (named.empty() ? "" : ", ") + std::string(rule.key) + " " + std::to_string(*value) + " (" +
             std::to_string(rule.min) + ".." + std::to_string(rule.max) + ")";
  }
  if (named.empty()) return "";
  return "stored progress out of its range, played within it: " + named;
}

}  // namespace StoredKeyRules
