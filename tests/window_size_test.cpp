/*
 * Checks how the first window is sized and placed, first as plain arithmetic over a table of
 * display areas, then against a real SDL window. Both tests call fitFirstWindow with 540x960 as
 * the usual size and 100 as the least width, so the second can compare an opened window with the
 * same calculation.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "offscreen_window.h"
#include "platform/render/FirstWindowSize.h"
#include "platform/window/sdl/SdlWindow.h"

using nv::fitFirstWindow;
using nv::WindowPlace;

TEST(FirstWindowSize, FitsTheUsableAreaInPortraitAndNeverGrowsPastTheUsualSize) {
  struct Case {
    const char* display;
    WindowPlace usable;
    WindowPlace expected;
  };
  // Sizes are whole steps of 9x16. In the first row 741 - 40 leaves 701 px, so 43 steps give
  // 387x688, while 44 would need 704. x centres it: (1366 - 387) / 2 = 489.
  const Case cases[] = {
      // A school laptop with a top panel: 741 px under it, 40 of them for the title bar.
      {"1366x768, panel at the top", {0, 27, 1366, 741}, {489, 69, 387, 688}},
      {"1366x768, no panel", {0, 0, 1366, 768}, {480, 40, 405, 720}},
      {"1280x800, dock at the bottom", {0, 0, 1280, 752}, {442, 40, 396, 704}},
      {"1920x1080 has room for the usual size", {0, 0, 1920, 1040}, {690, 56, 540, 960}},
      {"a tall screen keeps the usual size", {0, 0, 2160, 3840}, {810, 1456, 540, 960}},
      {"a second display to the right", {1920, 0, 1366, 768}, {2400, 40, 405, 720}},
      {"a narrow portrait strip", {0, 0, 300, 1000}, {10, 268, 279, 496}},
      {"smaller than the smallest window", {0, 0, 120, 150}, {6, 0, 108, 192}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    WindowPlace got = fitFirstWindow(c.usable, 540, 960, 100);
    EXPECT_EQ(got, c.expected) << got.x << "," << got.y << " " << got.width << "x" << got.height;
    // Cross-multiplied in integers, so a size rounded off the exact ratio fails.
    EXPECT_EQ(got.width * 16, got.height * 9) << "portrait 9:16";
    EXPECT_GE(got.width, 100);
    // The 120x150 row is left out: its 192 px height cannot fit, as the least width wins over the
    // area.
    if (c.usable.height >= 300) {
      // Title bar and picture inside the usable area.
      EXPECT_GE(got.y - nv::kWindowTitleRoom, c.usable.y);
      EXPECT_LE(got.y + got.height, c.usable.y + c.usable.height);
      EXPECT_GE(got.x, c.usable.x);
      EXPECT_LE(got.x + got.width, c.usable.x + c.usable.width);
    }
  }
}

// A real window asked to fit: inside what the display says it can use (Xvfb's screen).
TEST(FirstWindowSize, AWindowAskedToFitOpensInsideTheDisplaysUsableArea) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  nv::testing::leaveOutOfLeakCheck();
  {
    nv::sdl::SdlWindow window;
    if (!window.open("Nomvia", nv::Window::kFitDisplay, nv::Window::kFitDisplay, false))
      GTEST_SKIP() << "no window on " << display;
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    SDL_Window* sdlWindow = SDL_RenderGetWindow(window.renderer());
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    // Matches only while SdlWindow fits to display 0 with these same three numbers.
    WindowPlace expected = fitFirstWindow({usable.x, usable.y, usable.w, usable.h}, 540, 960, 100);
    EXPECT_EQ(w, expected.width);
    EXPECT_EQ(h, expected.height);
    EXPECT_LE(h, usable.h);
    window.close();
  }
  nv::testing::bringBackIntoLeakCheck();
}
