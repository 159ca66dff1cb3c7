// What a frame redraws: the region that changed since the last one, and nothing that a later
// opaque item hides.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "draw_items.h"
#include "offscreen_window.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameRegions.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/NativeWindowSize.h"
#include "platform/render/sdl/SdlRenderer.h"
#include "platform/window/sdl/SdlWindow.h"

namespace nv {
namespace {

// Every field not set here keeps its DrawItem default, so the item has no rotation, clip or
// partial fill unless a test adds one.
DrawItem rectItem(Rect r, Color c = Color::white()) {
  DrawItem item;
  item.kind = DrawItem::Kind::Rect;
  item.rect = r;
  item.color = c;
  return item;
}

// The kind is left at its default. The non-zero sliceScale makes the picture a sliced one; tests
// that want it stretched whole set it back to 0.
DrawItem spriteItem(const std::string& sprite, Rect r) {
  DrawItem item;
  item.sprite = sprite;
  item.rect = r;
  item.sliceScale = 0.5f;
  return item;
}

// A 540x960 frame: a full-screen picture, a card with a face, a square, a line of text.
DrawList cardFrame() {
  // The tests reach into this list by index, so the order is part of the contract: 0 sky, 1 card,
  // 2 face, 3 square, 4 text. It is also the drawing order, later items over earlier ones.
  DrawList list;
  list.viewport = {0, 0, 540, 960};
  list.background = Color::black();
  list.items = {spriteItem("bg_sky", {0, 0, 540, 960}), spriteItem("panel", {300, 500, 120, 160}),
                spriteItem("apple", {320, 540, 80, 80}), rectItem({100, 100, 80, 80}, Color::rgb(0xff8000)),
                testing::textItem("Moves 32", {40, 800, 300, 60})};
  return list;
}

// Each case starts from two equal frames, applies setup to both and change to the second only,
// then compares the region with a box worked out by hand.
TEST(FrameRegions, RepaintCoversWhatChangedOldAndNewOrAllWhenTheFrameIsOtherwiseDifferent) {
  struct Case {
    const char* what;
    std::function<void(DrawList&)> change;
    bool all;
    // Edges are left, top, right, bottom, with the last two exclusive. The text at {40, 800, 300,
    // 60} gives {38, 798, 342, 862}, which is its rectangle with two pixels on each side. The
    // rotated card starts at 360 - 98.99 = 261.01, so rounding outward and adding the margin gives
    // 259.
    PixelBox box;                                    // when not all
    std::function<void(DrawList&)> setup = nullptr;  // both frames
  };
  const Case cases[] = {
      {"nothing changed", [](DrawList&) {}, false, {}},
      // Old [100,180) and new [110,190), each with two pixels of margin.
      {"one square moved", [](DrawList& l) { l.items[3].rect.x = 110; }, false, {98, 98, 192, 182}},
      {"one square recoloured",
       [](DrawList& l) { l.items[3].color = Color::white(); },
       false,
       {98, 98, 182, 182}},
      // The card turned 45° about its centre (360, 580): its corners reach 98.99 px out.
      {"one card rotated", [](DrawList& l) { l.items[1].angle = 45; }, false, {259, 479, 461, 681}},
      {"one card narrowed about its centre (turning)",
       [](DrawList& l) {
         // The narrow card lies wholly inside the old one, so the old rectangle, 300 to 420 by 500
         // to 660, decides the box alone.
         l.items[1].rect = {345, 500, 30, 160};
       },
       false,
       {298, 498, 422, 662}},
      {"fractional edges round outward",
       [](DrawList& l) {
         // The right edge 179.5 rounds up to 180 and the bottom 180.75 to 181. With the margin
         // they give 182 and 183, so only the bottom passes the old square's box.
         l.items[3].rect = {100.5f, 100.25f, 79.0f, 80.5f};
       },
       false,
       {98, 98, 182, 183}},
      {"a clip bounds what changes inside it",
       [](DrawList& l) { l.items[3].rect.x = 90; },
       false,
       {120, 120, 140, 140},
       [](DrawList& l) {
         // The square covers the clip before and after the move, and the margin is cut as well, so
         // the box is exactly the clip, 120 to 140 both ways.
         l.items[3].clip = {120, 120, 20, 20};
       }},
      {"moved off the canvas: only where it was",
       [](DrawList& l) {
         // The new place ends at -250, left of and above the canvas, so it adds nothing to the box
         // of the old place.
         l.items[3].rect = {-300, -300, 50, 50};
       },
       false,
       {98, 98, 182, 182}},
      {"changes off the canvas: nothing",
       [](DrawList& l) { l.items[3].rect.x = -290; },
       false,
       {},
       [](DrawList& l) {
         // Both places are off the canvas, at -300 and -290 with a width of 50. The union is
         // empty, which must come out as an empty box and not as a whole repaint.
         l.items[3].rect = {-300, -300, 50, 50};
       }},
      {"cut to the canvas",
       [](DrawList& l) {
         // The new face would reach 580 by 1010 and is cut to 540 by 960. The left and top, 318
         // and 538, come from where the face was before.
         l.items[2].rect = {500, 930, 80, 80};
       },
       false,
       {318, 538, 540, 960}},
      {"most of the canvas changed", [](DrawList& l) { l.items[0].color = Color::rgb(0xc0c0c0); }, true, {}},
      {"background changed", [](DrawList& l) { l.background = Color::white(); }, true, {}},
      {"viewport changed (letterbox)",
       [](DrawList& l) {
         l.viewport = {0, 60, 540, 840};
       },
       true,
       {}},
      {"an item removed", [](DrawList& l) { l.items.pop_back(); }, false, {38, 798, 342, 862}},
      {"an overlay added (toast)",
       [](DrawList& l) {
         l.items.push_back(testing::textItem("Copied!", {100, 880, 340, 50}));
       },
       false,
       {98, 878, 442, 932}},
      // The items after it are the same, one place later: only the new face is redrawn.
      {"a face shown on the card (an item put in between)",
       [](DrawList& l) {
         l.items.insert(l.items.begin() + 2, spriteItem("cherries", {320, 540, 80, 80}));
       },
       false,
       {318, 538, 402, 622}},
      {"an item gone from between and a later one moved",
       [](DrawList& l) {
         // After the erase the square has index 2, not 3. The box then joins the missing face,
         // {318, 538, 402, 622}, with the square's old and new places, {98, 98, 192, 182}.
         l.items.erase(l.items.begin() + 2);
         l.items[2].rect.x = 110;
       },
       false,
       {98, 98, 402, 622}},
      {"every item gone", [](DrawList& l) { l.items.clear(); }, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList before = cardFrame(), after = cardFrame();
    if (c.setup) {
      c.setup(before);
      c.setup(after);
    }
    c.change(after);
    Repaint r = repaintRegion(before, after);
    EXPECT_EQ(r.all, c.all);
    // The box is compared only for a partial repaint; the cases that expect a whole one leave
    // theirs empty.
    if (!c.all) {
      EXPECT_EQ(r.box, c.box);
    }
  }
}

TEST(FrameRegions, TwoChangesRepaintTheBoxAroundBoth) {
  DrawList before = cardFrame(), after = cardFrame();
  after.items[3].rect.x = 110;
  // The rectangle stays the same, so this shows that a change of text alone marks the item as
  // changed.
  after.items[4].text = "Moves 31";
  Repaint r = repaintRegion(before, after);
  ASSERT_FALSE(r.all);
  // The square gives the top, 98, and the text gives the left, right and bottom. The single box
  // spans the untouched card between them, which is why the parts are checked separately.
  EXPECT_EQ(r.box, (PixelBox{38, 98, 342, 862}));
  // Apart, each is its own part: what lies between them is not drawn again.
  EXPECT_EQ(r.parts, (std::vector<PixelBox>{{98, 98, 192, 182}, {38, 798, 342, 862}}));
}

TEST(FrameRegions, PartsAreJoinedWhereTheyOverlapAndWhenThereAreTooMany) {
  DrawList before;
  before.viewport = {0, 0, 540, 960};
  before.background = Color::black();
  // The squares start at x = 10, 60, up to 460 and are 20 wide. With margins the first ends at 32
  // and the second starts at 58, so none overlap and only the limit on the number of parts can
  // join them.
  for (int i = 0; i < 10; ++i) before.items.push_back(rectItem({10.0f + 50 * i, 10, 20, 20}));
  // This square and the next share the area from 150 to 200 by 550 to 600, so their regions
  // overlap and have to become one part.
  before.items.push_back(rectItem({100, 500, 100, 100}));
  before.items.push_back(rectItem({150, 550, 100, 100}));
  DrawList after = before;
  for (DrawItem& item : after.items) item.rect.y += 1;
  Repaint r = repaintRegion(before, after);
  ASSERT_FALSE(r.all);
  EXPECT_LE(r.parts.size(), kMaxRegionParts);
  // Starts empty and grows to the union of all parts, which must equal the box: joining may
  // neither lose area nor reach outside it.
  PixelBox all;
  for (size_t i = 0; i < r.parts.size(); ++i) {
    all = all.united(r.parts[i]);
    // Parts that overlapped would have the shared pixels drawn twice in one frame.
    for (size_t j = i + 1; j < r.parts.size(); ++j) EXPECT_FALSE(r.parts[i].intersects(r.parts[j]));
  }
  EXPECT_EQ(all, r.box);
  // Every changed item lies inside one part.
  for (size_t k = 0; k < after.items.size(); ++k) {
    // An item's old and new pixels together must fit in a single part, not merely be covered by
    // several.
    PixelBox moved =
        touchedPixels(before.items[k], before.viewport).united(touchedPixels(after.items[k], after.viewport));
    bool inside =
        std::any_of(r.parts.begin(), r.parts.end(), [&](const PixelBox& p) { return p.contains(moved); });
    EXPECT_TRUE(inside) << "item " << k;
  }
  // Spread over the canvas, small movers do not repaint the whole of it.
  DrawList wide = before, wideAfter;
  // The box around both squares runs from 8 to 532 by 8 to 942, about 94% of the canvas, yet the
  // repaint must stay partial because the two parts themselves are small.
  wide.items = {rectItem({10, 10, 40, 40}), rectItem({490, 900, 40, 40})};
  wideAfter = wide;
  wideAfter.items[0].rect.x += 2;
  wideAfter.items[1].rect.x -= 2;
  Repaint spread = repaintRegion(wide, wideAfter);
  EXPECT_FALSE(spread.all);
  EXPECT_EQ(spread.parts.size(), 2u);
}

// An item counts as hidden only when the pixels it may touch lie inside those a later item surely
// covers. Each case puts one cover with one item and asks for both answers.
TEST(FrameRegions, AnItemIsHiddenOnlyUnderALaterFullyOpaqueCoverOverAllItTouches) {
  const Rect viewport{0, 0, 540, 960};
  const Rect under{200, 200, 100, 100};
  struct Case {
    const char* what;
    DrawItem cover;
    // Handed to coveredPixels as it is. The text case sets it to true to show that text does not
    // become a cover even then.
    bool pictureOpaque;  // for sprite covers
    bool coverFirst;     // the cover is drawn before the item
    bool hidden;
  };
  // These helpers take the item by value, so the shared panel and bar stay unchanged from case to
  // case.
  auto rotated = [](DrawItem item, float angle) {
    item.angle = angle;
    return item;
  };
  auto clipped = [](DrawItem item, Rect clip) {
    item.clip = clip;
    return item;
  };
  auto filled = [](DrawItem item, float fill) {
    item.fill = fill;
    return item;
  };
  const DrawItem panel = rectItem({150, 150, 200, 200}, Color::rgb(0x336699));
  // Lying down, it spans y 390 to 510 and misses the item, which ends at 300. Turned by 90° about
  // its centre it spans x 190 to 310 and y 150 to 750, enough to cover 200 to 300 with the margin.
  const DrawItem bar = rectItem({-50, 390, 600, 120});  // centre (250, 450)
  const Case cases[] = {
      {"opaque rectangle over it", panel, false, false, true},
      {"the same rectangle drawn first", panel, false, true, false},
      {"translucent rectangle", rectItem({150, 150, 200, 200}, Color(1, 1, 1, 0.9f)), false, false, false},
      {"rectangle barely larger (edges could show)", rectItem({199, 199, 102, 102}), false, false, false},
      {"rectangle rotated 45°", rotated(panel, 45), false, false, false},
      {"long bar below it", bar, false, false, false},
      {"the same bar stood up over it at 90°", rotated(bar, 90), false, false, true},
      {"and at -90°", rotated(bar, -90), false, false, true},
      {"square turned a half turn", rotated(panel, 180), false, false, true},
      {"clip that cuts the cover", clipped(panel, {150, 150, 200, 120}), false, false, false},
      {"clip that leaves the cover whole", clipped(panel, {0, 0, 540, 960}), false, false, true},
      {"rectangle partly filled", filled(panel, 0.5f), false, false, false},
      {"opaque picture over it", spriteItem("bg_sky", {150, 150, 200, 200}), true, false, true},
      {"picture with see-through pixels", spriteItem("panel", {150, 150, 200, 200}), false, false, false},
      {"opaque picture at half alpha",
       [] {
         DrawItem s = spriteItem("bg_sky", {150, 150, 200, 200});
         // The picture itself is opaque here, but the item's own alpha lets what is beneath it
         // show through.
         s.color.a = 0.5f;
         return s;
       }(),
       true, false, false},
      {"text is never a cover", testing::textItem("Hello", {150, 150, 200, 200}), true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each cover is tried over a sprite and over a text item of the same rectangle, as both kinds
    // can be hidden.
    for (DrawItem item : {spriteItem("apple", under), testing::textItem("Hi", under)}) {
      std::vector<DrawItem> items =
          c.coverFirst ? std::vector<DrawItem>{c.cover, item} : std::vector<DrawItem>{item, c.cover};
      std::vector<PixelBox> touched, covered;
      for (const DrawItem& i : items) {
        touched.push_back(touchedPixels(i, viewport));
        // The last argument is the area the picture fills in the item's own coordinates, here the
        // full rectangle, so no transparent border shrinks the cover.
        covered.push_back(coveredPixels(i, viewport, c.pictureOpaque, {0, 0, i.rect.w, i.rect.h}));
      }
      std::vector<bool> hidden = hiddenItems(touched, covered);
      EXPECT_EQ(hidden[c.coverFirst ? 1 : 0], c.hidden)
          << (item.kind == DrawItem::Kind::Text ? "text" : "sprite");
      // Holds in both orders: the cover is either drawn last or followed by an item too small to
      // hide it.
      EXPECT_FALSE(hidden[c.coverFirst ? 0 : 1]) << "the cover itself shows";
    }
  }
}

TEST(FrameRegions, ACoverReachingPastTheCanvasHidesWhatLiesAlongTheCanvasEdge) {
  // A full-window card over a background that fills the canvas exactly.
  const Rect viewport{0, 60, 540, 840};
  DrawItem background = spriteItem("bg_sky", viewport);
  DrawItem card = rectItem({-20, 0, 580, 960});
  std::vector<PixelBox> touched{touchedPixels(background, viewport), touchedPixels(card, viewport)};
  // The background is given an empty covered box, so only the card can do any hiding.
  std::vector<PixelBox> covered{{}, coveredPixels(card, viewport, false, {0, 0, 580, 960})};
  // The card spans -20 to 560 by 0 to 960 and is cut to the viewport, whose bottom is 60 + 840 =
  // 900. The background's touched box must be cut at the same edges, or its margin would stick out
  // and keep it visible.
  EXPECT_EQ(covered[1], (PixelBox{0, 60, 540, 900}));
  EXPECT_TRUE(hiddenItems(touched, covered)[0]);
}

// Drawing -----------------------------------------------------------------------------------------

int differingPixels(const Picture& a, const Picture& b) {
  // A size mismatch gives -1, which fails the callers' check for 0 instead of reading past the
  // smaller picture.
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

// The largest difference of one colour channel between two pictures of one size.
int largestChannelDifference(const Picture& a, const Picture& b) {
  // One more than the largest possible channel difference, 255, so pictures of different sizes
  // fail any tolerance.
  if (a.width != b.width || a.height != b.height) return 256;
  int most = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8) {
      // Takes one 8-bit channel at a time, at shifts 0, 8, 16 and 24. The order of the channels
      // does not matter, and alpha is compared too.
      int x = static_cast<int>((a.pixels[i] >> shift) & 0xff),
          y = static_cast<int>((b.pixels[i] >> shift) & 0xff);
      most = std::max(most, std::abs(x - y));
    }
  return most;
}

class FramesDrawing : public ::testing::Test {
 protected:
  // Clears the world before the test as well as after it, and sets the screen to the size
  // cardFrame is laid out for.
  void SetUp() override {
    Engine::get().resetWorld();
    Log::setQuiet(true);
    Screen::setSize(540, 960);
  }
  void TearDown() override {
    Engine::get().resetWorld();
    Log::setQuiet(false);
  }
  static Picture drawn(const DrawList& list) {
    auto renderer = createOffscreenRenderer(540, 960);
    Picture p;
    if (renderer) {
      renderer->draw(list);
      renderer->readPixels(p);
    }
    return p;
  }
};

TEST_F(FramesDrawing, PreScaledPicturesLookAsSdlStretchesThem) {
  // The software renderer draws into this memory surface, so no window or display is needed. The
  // surface has to outlive the renderer.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(surface);
  SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
  ASSERT_TRUE(soft);
  {
    // Both drawers share one SDL renderer and one surface, so each picture must be read back
    // before the other one draws. The enclosing block ends their life before the SDL renderer is
    // destroyed.
    sdl::SdlRenderer stretching(soft), preScaling(soft);
    preScaling.preScaleStretched(true);
    struct Case {
      const char* what;
      DrawItem item;
    };
    auto tinted = [](DrawItem item) {
      item.color = Color::rgb(0x80c0ff).withAlpha(0.6f);
      return item;
    };
    auto whole = [](DrawItem item) {
      // A sliceScale of 0 turns slicing off, so the whole picture is stretched to the rectangle.
      item.sliceScale = 0;
      return item;
    };
    const Case cases[] = {
        {"a sliced card at whole pixels", spriteItem("panel", {300, 500, 120, 160})},
        {"a sliced card at fractions", spriteItem("panel", {300.4f, 500.7f, 33.3f, 160.2f})},
        {"a picture shrunk", whole(spriteItem("apple", {20, 40, 70, 70}))},
        {"a picture grown past its size", whole(spriteItem("apple", {10.5f, 20.25f, 517.5f, 517.5f}))},
        {"tinted and see-through", tinted(whole(spriteItem("cherries", {100, 700, 150, 90})))},
        {"reaching past the window", whole(spriteItem("bg_sky", {-10, -10, 560, 980}))},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      DrawList list = cardFrame();
      list.items.push_back(c.item);
      // The counter is compared with this value after drawing, to prove that a copy was really
      // made and the case did not pass by plain stretching.
      long long made = preScaling.preScaledMade();
      stretching.draw(list);
      Picture want, got;
      ASSERT_TRUE(sdl::readRendererPixels(soft, want));
      preScaling.draw(list);
      ASSERT_TRUE(sdl::readRendererPixels(soft, got));
      EXPECT_GT(preScaling.preScaledMade(), made) << "the item is drawn from a copy";
      // Scaling ahead of time may round differently from SDL's own stretching, so each channel may
      // be off by one step.
      EXPECT_LE(largestChannelDifference(got, want), 1);
      made = preScaling.preScaledMade();
      preScaling.draw(list);
      EXPECT_EQ(preScaling.preScaledMade(), made) << "the copies are kept for the next frame";
    }
    DrawList empty = cardFrame();
    // Frames without items use no copies, and drawing enough of them in a row must bring the
    // number kept down to zero.
    empty.items.clear();
    for (int i = 0; i < 200; ++i) preScaling.draw(empty);
    EXPECT_EQ(preScaling.preScaledKept(), 0u) << "copies no frame uses go";
  }
  SDL_DestroyRenderer(soft);
  SDL_FreeSurface(surface);
}

TEST_F(FramesDrawing, HiddenItemsAreLeftOutAndThePictureStaysTheSame) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(surface);
  SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
  ASSERT_TRUE(soft);
  {
    sdl::SdlRenderer drawer(soft);
    struct Case {
      const char* what;
      DrawItem cover;
      // The panel spans 280 to 440 by 480 to 680 and so hides the card and its face, but not the
      // square or the text, giving 2. The sky reaches past every edge and hides all five.
      size_t hidden;  // of the card, its face and the text under the cover
    };
    const Case cases[] = {
        {"opaque panel over the card", rectItem({280, 480, 160, 200}, Color::rgb(0x336699)), 2},
        {"opaque picture over everything", spriteItem("bg_sky", {-10, -10, 560, 980}), 5},
        {"the same picture, translucent",
         [] {
           DrawItem s = spriteItem("bg_sky", {-10, -10, 560, 980});
           // Even a slight transparency, 0.99 × 255 = 252.45, lets the items beneath tint the
           // result, so none of them may be skipped.
           s.color.a = 0.99f;
           return s;
         }(),
         0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      DrawList list = cardFrame();
      list.items.push_back(c.cover);
      drawer.draw(list);
      EXPECT_EQ(drawer.hiddenLastDraw(), c.hidden);
      Picture got;
      ASSERT_TRUE(sdl::readRendererPixels(soft, got));
      // The reference: the cover at an alpha that still draws as 255 but is no longer taken
      // as opaque, so everything under it is drawn.
      list.items.back().color.a = std::min(list.items.back().color.a, 0.999f);
      // The same scene with nothing skipped: 0.999 × 255 = 254.7 rounds to 255. The translucent
      // case keeps its 0.99, since the smaller alpha wins, and is drawn the same way twice.
      drawer.draw(list);
      EXPECT_EQ(drawer.hiddenLastDraw(), 0u);
      Picture want;
      ASSERT_TRUE(sdl::readRendererPixels(soft, want));
      EXPECT_EQ(differingPixels(got, want), 0);
    }
  }
  SDL_DestroyRenderer(soft);
  SDL_FreeSurface(surface);
}

// Each change drawn in part, there and back, gives the frame drawn whole, pixel for pixel.
void expectFramesDrawnInPartAreDrawnWhole(sdl::SdlWindow& window) {
  struct Case {
    const char* what;
    std::function<void(DrawList&)> change;
    // Whether the change should be drawn in part. Tinting the sky touches the whole canvas, so
    // that frame is expected to be drawn whole.
    bool partial;
  };
  const Case cases[] = {
      {"a card turning",
       [](DrawList& l) {
         l.items[1].rect = {345, 500, 30, 160};
       },
       true},
      {"a face turning with it",
       [](DrawList& l) {
         l.items[2].rect = {350, 540, 20, 80};
       },
       true},
      {"a card rotated", [](DrawList& l) { l.items[1].angle = 30; }, true},
      {"a square moved by a fraction", [](DrawList& l) { l.items[3].rect.x += 10.37f; }, true},
      {"the text changed", [](DrawList& l) { l.items[4].text = "Moves 31"; }, true},
      {"a toast over it all",
       [](DrawList& l) {
         l.items.push_back(testing::textItem("Copied!", {100, 880, 340, 50}));
       },
       true},
      {"a face put on the card",
       [](DrawList& l) {
         l.items.insert(l.items.begin() + 2, spriteItem("cherries", {320, 540, 80, 80}));
       },
       true},
      {"the sky tinted", [](DrawList& l) { l.items[0].color = Color::rgb(0xd0d0ff); }, false},
  };
  const DrawList first = cardFrame();
  // A made-up exposure event. Handling it makes the window draw the next frame whole and present
  // it even if the list is unchanged.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  // The first picture goes straight to the window; the kept frame is made with the second.
  ASSERT_TRUE(window.present(first));
  Picture probe;
  // Reading back fails at this point because no kept frame exists yet.
  EXPECT_FALSE(window.readFrame(probe));
  // Without the exposure the second present of the same list would be refused as unchanged.
  window.handle(exposed);
  ASSERT_TRUE(window.present(first));
  if (!window.readFrame(probe)) GTEST_SKIP() << "this renderer draws every frame whole";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList next = cardFrame();
    c.change(next);
    // The way back ends on the first frame, so every case starts from the same picture. The cast
    // gives both pointers one type, which the braced list needs.
    for (const DrawList* list : {static_cast<const DrawList*>(&next), &first}) {  // there and back
      long long partials = window.partialFrames();
      ASSERT_TRUE(window.present(*list));
      // The counter must rise by exactly one for a partial frame and stay put for a whole one;
      // otherwise the pixel comparison could pass without testing anything partial.
      EXPECT_EQ(window.partialFrames() - partials, c.partial ? 1 : 0);
      Picture inPart, whole;
      ASSERT_TRUE(window.readFrame(inPart));
      window.handle(exposed);  // asks for the whole frame again
      // Presents the same list again, now drawn whole, as the reference for the picture drawn in
      // part.
      ASSERT_TRUE(window.present(*list));
      ASSERT_TRUE(window.readFrame(whole));
      EXPECT_EQ(differingPixels(inPart, whole), 0);
    }
  }
  EXPECT_FALSE(window.present(first)) << "an unchanged frame is not presented";
}

// The window on a video driver that draws nowhere, in software (as the other window tests).
class FramesSoftwareWindow : public nv::testing::WithOffscreenSoftwareWindow<FramesDrawing> {};

TEST_F(FramesSoftwareWindow, AFrameDrawnInPartIsTheFrameDrawnWhole) {
  // Stretched pictures come from copies at their size on screen, so a clip cuts them exactly.
  ASSERT_TRUE(window.open("Nomvia", 540, 960, false)) << SDL_GetError();
  // Takes in the events left from opening, as an exposure among them would ask for a whole frame
  // and upset the counts.
  window.pollEvents();
  expectFramesDrawnInPartAreDrawnWhole(window);
  EXPECT_GT(window.partialFrames(), 0);
}

// The real window on the display, drawn as SDL chooses (Xvfb: OpenGL on Mesa's llvmpipe).
class FramesDisplayWindow : public FramesDrawing {
 protected:
  void SetUp() override {
    FramesDrawing::SetUp();
    // Comes before the skips below, because GoogleTest runs TearDown even when SetUp skips, and
    // the two leak check calls must stay paired.
    nv::testing::leaveOutOfLeakCheck();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    if (!window.open("Nomvia", 540, 960, false)) GTEST_SKIP() << "no window on " << display;
    window.pollEvents();
  }
  void TearDown() override {
    // The window closes while the leak check is still off, so what the driver releases or keeps at
    // that moment is not counted.
    window.close();
    nv::testing::bringBackIntoLeakCheck();
    FramesDrawing::TearDown();
  }
  sdl::SdlWindow window;
};

TEST_F(FramesDisplayWindow, AFrameDrawnInPartIsTheFrameDrawnWhole) {
  expectFramesDrawnInPartAreDrawnWhole(window);
}

// The window manager may refuse a full screen (bare Xvfb has none to grant it): the real size is
// followed after the request, and once it agrees a still window stops asking the display server.
TEST_F(FramesDrawing, ARefusedFullScreenIsFollowedThenAStillWindowStopsAsking) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  // What the display's GL driver keeps is not ours to check (as for FramesDisplayWindow).
  nv::testing::leaveOutOfLeakCheck();
  // The destructor turns the leak check on again on every way out, including the early returns of
  // the skip and assert macros. It is declared before the window, so it runs after the window is
  // destroyed.
  struct BackIntoLeakCheck {
    ~BackIntoLeakCheck() { nv::testing::bringBackIntoLeakCheck(); }
  } backIntoLeakCheck;
  sdl::SdlWindow window;
  // The last argument, false in the other tests, asks for a full screen here.
  if (!window.open("Nomvia", 540, 960, true)) GTEST_SKIP() << "no window on " << display;
  SDL_Window* sdlWindow = SDL_RenderGetWindow(window.renderer());
  int nativeWidth = 0, nativeHeight = 0;
  if (!sdl::nativeWindowSize(sdlWindow, nativeWidth, nativeHeight)) GTEST_SKIP() << "not an X11 window";
  EXPECT_TRUE(window.watchingNativeSize());
  // Waits at most 1000 rounds of 2 ms, about two seconds, so a window that never settles fails the
  // next check and does not hang the run.
  for (int frame = 0; frame < 1000 && window.watchingNativeSize(); ++frame) {
    window.pollEvents();
    SDL_Delay(2);
  }
  EXPECT_FALSE(window.watchingNativeSize());
  int width = 0, height = 0;
  // Read again because the size may have changed while the loop was running.
  ASSERT_TRUE(sdl::nativeWindowSize(sdlWindow, nativeWidth, nativeHeight));
  SDL_GetWindowSize(sdlWindow, &width, &height);
  EXPECT_EQ(width, nativeWidth);
  EXPECT_EQ(height, nativeHeight);
  int outputWidth = 0, outputHeight = 0;
  // The renderer's output is measured in pixels and can differ from the window size, and it is the
  // output that Screen has to match.
  SDL_GetRendererOutputSize(window.renderer(), &outputWidth, &outputHeight);
  EXPECT_EQ(Screen::width(), outputWidth);
  EXPECT_EQ(Screen::height(), outputHeight);
  window.close();
}

}  // namespace
}  // namespace nv
