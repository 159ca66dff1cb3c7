/*
 * Paints the simulated network's banner and full-screen card on top of the game. The draw list
 * calls drawAds as an overlay source, and it reads the network's current state afresh on each
 * call. Nothing about an ad is kept here, so an ad disappears as soon as the network drops it.
 * Positions come from the network's layout constants, which its tap test also uses for the close
 * button.
 */
#include "platform/ads/simulated/AdOverlay.h"

#include <string>

#include "platform/ads/simulated/SimulatedAdNetwork.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"

namespace nv {

namespace {

using Network = SimulatedAdNetwork;

constexpr Color kDim = Color::rgb(0x000000, 0.85f);
constexpr Color kCard = Color::rgb(0xFFF6E0);
constexpr Color kBadge = Color::rgb(0xF2B705);
constexpr Color kInk = Color::rgb(0x3A2E28);
constexpr Color kCountdown = Color::rgb(0x4CAF50);
// Near-black on the cream card with a white cross: strong contrast whatever lies behind.
constexpr Color kClose = Color::rgb(0x1A1A1A);
constexpr Color kClosePressed = Color::rgb(0x555555);
constexpr Color kBanner = Color::rgb(0xFFFFFF);
constexpr float kBadgeTextSize = 44;

// The "Ad" mark every ad carries.
void addBadge(DrawList& list, Vec2 center) {
  list.addPanel(center, {120, 72}, kBadge);
  list.addText("Ad", center, {120, 72}, kBadgeTextSize, kInk, true);
}

void addBanner(DrawList& list, const Network& network) {
  Vec2 center = Network::kBannerCenter;
  // Canvas y points up, so flipping the sign turns the bottom position -885 into 885 at the top.
  if (network.bannerAtTop()) center.y = -center.y;
  center.y += Screen::edgeShift(network.bannerAtTop() ? 1 : -1);  // at the real edge of a tall screen
  list.addPanel(center, Network::kBannerSize, kBanner);
  // The badge centre lands at x = -480 + 90 = -390, so it ends at -330, and the 720-wide text box
  // starts at -300, clear of it.
  addBadge(list, {center.x - Network::kBannerSize.x / 2 + 90, center.y});
  list.addText("Nomvia: more yummy games!", {center.x + 60, center.y}, {720, 120}, 44, kInk, true);
}

void addCard(DrawList& list, const Network& network) {
  // The ad covers the whole window, past the canvas too, as an ad activity covers the phone.
  DrawItem dim;
  dim.kind = DrawItem::Kind::Rect;
  dim.rect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  dim.color = kDim;
  list.items.push_back(dim);

  Vec2 size = Network::kCardSize;
  list.addPanel({0, 0}, size, kCard, "panel");
  // This gives (-360, 660), level with the close button on the other side.
  addBadge(list, {-size.x / 2 + 110, size.y / 2 - 90});
  if (network.card() == Network::Card::Interstitial) {
    list.addText("Nomvia", {0, 420}, {800, 200}, 150, kInk, true);
    list.addSprite("burger", {-260, 80}, {240, 240});
    list.addSprite("strawberry", {0, 80}, {240, 240});
    list.addSprite("sandwich", {260, 80}, {240, 240});
    list.addText("Five yummy games to play!", {0, -260}, {860, 200}, 62, kInk, true);
  } else {
    list.addSprite("circle", {0, 160}, {380, 380}, kCountdown);
    // The number is rounded up and never falls below 1: with 0.8 seconds left it still reads 1.
    list.addText(std::to_string(network.videoSecondsLeftShown()), {0, 160}, {380, 380}, 220, Color::white(),
                 true);
    list.addSprite("gift", {0, -200}, {200, 200});
    list.addText("Your reward is on its way!", {0, -420}, {860, 200}, 62, kInk, true);
  }
  // Taps count in a square reaching 100 from this centre, 30 beyond the drawn circle's radius of
  // 70.
  list.addSprite("circle", Network::kCloseCenter, {Network::kCloseSize, Network::kCloseSize},
                 network.closePressed() ? kClosePressed : kClose);
  list.addText("X", Network::kCloseCenter, {Network::kCloseSize, Network::kCloseSize}, 84, Color::white(),
               true);
}

void drawAds(DrawList& list) {
  const Network& network = Network::get();
  // The banner goes in first, so a full-screen card is added over it.
  if (network.bannerShowing()) addBanner(list, network);
  if (network.fullScreenShowing()) addCard(list, network);
}

}  // namespace

namespace detail {
void installAdOverlay() { DrawList::addOverlaySource(drawAds); }
}  // namespace detail

}  // namespace nv
