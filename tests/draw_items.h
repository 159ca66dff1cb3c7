#pragma once
#include <string>

#include "platform/render/DrawList.h"

namespace nv::testing {

// A line of dark text wrapped to its box, as the window tests draw it.
inline DrawItem textItem(const std::string& text, Rect r) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text = text;
  item.rect = r;
  item.color = Color::rgb(0x2a3a6a);
  item.textSize = 30;
  item.wrapWidth = static_cast<int>(r.w);
  return item;
}

}  // namespace nv::testing
