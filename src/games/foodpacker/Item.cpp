/*
 * Maps a food kind to a string literal, so callers can keep the pointer and never free it.
 */
#include "games/foodpacker/Item.h"

const char* itemName(item kind) {
  switch (kind) {
    case item::burger:
      return "burger";
    case item::sandwitch:
      return "sandwitch";
    case item::donut:
      return "donut";
    case item::puff:
      return "puff";
    case item::Corn:
      return "Corn";
    case item::chicken:
      return "chicken";
  }
  return "";
}
