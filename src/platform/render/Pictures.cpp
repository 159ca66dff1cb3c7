/*
 * Keeps one table from picture name to painter, slice borders and revision. The lookups and add()
 * reach it through registry(), whose first call also adds the generic pictures, so they are there
 * before any answer is given.
 */
#include "platform/render/Pictures.h"

#include <map>

namespace nv {

namespace {

std::map<std::string, Pictures::Entry>& registry() {
  static std::map<std::string, Pictures::Entry> table;
  static bool filled = false;
  if (!filled) {
    filled = true;  // first, so the generic pieces' own add() calls do not come back here
    addGenericPictures();
  }
  return table;
}

unsigned nextRevision = 1;

}  // namespace

void Pictures::add(const std::string& name, Painter painter, Borders borders) {
  registry()[name] = Entry{std::move(painter), borders, nextRevision++};
}

unsigned Pictures::latestRevision() {
  // Makes sure the generic pictures are in, so the number counts them even when this is the first
  // call.
  registry();
  return nextRevision - 1;
}

bool Pictures::has(const std::string& name) { return registry().count(name) != 0; }

const Pictures::Entry* Pictures::find(const std::string& name) {
  auto& table = registry();
  auto it = table.find(name);
  // The pointer survives later additions, since std::map does not move its nodes; adding the same
  // name again overwrites the entry it points at.
  return it == table.end() ? nullptr : &it->second;
}

std::vector<std::string> Pictures::names() {
  std::vector<std::string> out;
  for (const auto& [name, entry] : registry()) out.push_back(name);
  return out;
}

const std::vector<Pictures::NamedColor>& Pictures::buttonColors() {
  static const std::vector<NamedColor> colors = {
      {"green", 0x4cc85a},  {"orange", 0xff9a2e}, {"blue", 0x3d9cf0},  {"pink", 0xff6fae},
      {"purple", 0xa66cf0}, {"red", 0xf0544f},    {"yellow", 0xffcc2e}};
  return colors;
}

}  // namespace nv
