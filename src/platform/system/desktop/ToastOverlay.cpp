#include <algorithm>
#include <cmath>

#include "platform/render/DrawList.h"
#include "platform/system/desktop/DesktopBridge.h"

namespace nv {

namespace {

// Where and how Android shows a toast: a dark pill low on the screen, over everything.
constexpr Vec2 kCenter{0, -640};
// Big enough for a child beside a parent to notice, and for the parent to read at arm's length.
constexpr float kTextSize = 56;
constexpr float kMaxWidth = 980;
constexpr Vec2 kPadding{56, 30};
// Opaque, so the pill's three pieces overlap without showing their seams.
constexpr Color kPill = Color::rgb(0x323232);

size_t codePoints(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void drawToast(DrawList& list) {
  const DesktopBridge::Toast* toast = DesktopBridge::get().currentToast();
  if (!toast) return;
  // A rough text width is enough to size the pill: the text wraps inside it.
  float textWidth = 0.55f * kTextSize * static_cast<float>(codePoints(toast->text));
  float innerMax = kMaxWidth - 2 * kPadding.x;
  float lines = std::max(1.0f, std::ceil(textWidth / innerMax));
  Vec2 inner{std::min(textWidth, innerMax), lines * kTextSize * 1.35f};
  Vec2 size = inner + Vec2{2 * kPadding.x, 2 * kPadding.y};

  // A pill: a disc at each end and a bar between their centres.
  float radius = size.y / 2;
  float reach = std::max(0.0f, size.x / 2 - radius);
  list.addSprite("circle", {kCenter.x - reach, kCenter.y}, {size.y, size.y}, kPill);
  list.addSprite("circle", {kCenter.x + reach, kCenter.y}, {size.y, size.y}, kPill);
  list.addRect(kCenter, {2 * reach, size.y}, kPill);
  list.addText(toast->text, kCenter, inner, kTextSize, Color::white());
}

}  // namespace

namespace detail {
void installToastOverlay() { DrawList::addOverlaySource(drawToast); }
}  // namespace detail

}  // namespace nv
