#include <algorithm>
#include <cmath>

#include "platform/DrawList.h"
#include "platform/android/DesktopBridge.h"

namespace nv {

namespace {

// Where and how Android shows a toast: a dark pill low on the screen, over everything.
constexpr Vec2 kCenter{0, -640};
constexpr float kTextSize = 46;
constexpr float kMaxWidth = 980;
constexpr Vec2 kPadding{56, 30};
constexpr float kFadeSeconds = 0.2f;
constexpr Color kPill = Color::rgb(0x323232, 0.92f);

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

  auto left = static_cast<float>(toast->seconds - toast->elapsed);
  // Fades out; fades in only part of the way, so the frame that shows it already shows it.
  float fadeIn = 0.4f + static_cast<float>(toast->elapsed) / kFadeSeconds;
  float alpha = std::clamp(std::min(fadeIn, left / kFadeSeconds), 0.0f, 1.0f);
  list.addPanel(kCenter, size, kPill.withAlpha(kPill.a * alpha));
  list.addText(toast->text, kCenter, inner, kTextSize, Color::white().withAlpha(alpha));
}

}  // namespace

namespace detail {
void installToastOverlay() { DrawList::addOverlaySource(drawToast); }
}  // namespace detail

}  // namespace nv
