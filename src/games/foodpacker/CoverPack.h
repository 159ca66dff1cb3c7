#pragma once
#include "games/foodpacker/Item.h"
#include "platform/core/Component.h"

// A pack (box) that takes one kind of food. Its object carries the collider that the release ray
// of a dragged item hits.
class CoverPack : public nv::ComponentOf<CoverPack> {
 public:
  static constexpr const char* kType = "CoverPack";

  item packitem = item::burger;
  bool isfilled = false;  // a filled pack takes nothing; only the scene sets it

  void Reset() { isfilled = false; }

  void describe(nv::Inspector& out) const override;
};
