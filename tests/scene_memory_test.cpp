// A window lets go of a scene's pictures and texts once the next scene is on show.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "draw_items.h"
#include "offscreen_window.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/Painting.h"
#include "platform/render/Pictures.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/Sprites.h"

namespace nv {
namespace {

// Checks when sprite art is freed and whether it can be rebuilt. Two frames share one picture but
// differ in the other and in their text. They are presented under two empty scenes, with weak
// pointers watching the art across the change. A frame read back after returning to the first
// scene must then match one drawn by a separate offscreen renderer.
DrawItem picture(const std::string& name, Rect r) {
  DrawItem item;
  item.sprite = name;
  item.rect = r;
  return item;
}

DrawList frameOf(const std::string& only, const std::string& text) {
  DrawList list;
  list.viewport = {0, 0, 540, 960};
  list.background = Color::rgb(0xf0e8d0);
  // The items never overlap: the shared picture ends at y 200, the frame's own spans 300 to 500
  // and the text 700 to 780.
  list.items = {picture("scene_memory_shared", {0, 0, 540, 200}), picture(only, {100, 300, 200, 200}),
                testing::textItem(text, {40, 700, 460, 80})};
  return list;
}

Pictures::Painter disc(int rgb) {
  // The colour is captured by value because the painter is stored and run after this call has
  // returned.
  return [rgb] {
    ShapeCanvas c(64, 64);
    c.fill(shape::circle(32, 32, 30), Color::rgb(rgb));
    return c;
  };
}

class SceneMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::get().resetWorld();
    Log::setQuiet(true);
    Screen::setSize(540, 960);
    testing::askForOffscreenSoftwareWindow();
    Pictures::add("scene_memory_shared", disc(0x3080e0));
    Pictures::add("scene_memory_a", disc(0xe04020));
    Pictures::add("scene_memory_b", disc(0x20c040));
    // Registered scenes can outlast one fixture; both are added together, so finding the first
    // answers for both.
    if (!Scenes::has("SceneMemoryA")) {
      Scenes::add("SceneMemoryA", [] {});
      Scenes::add("SceneMemoryB", [] {});
    }
  }
  void TearDown() override {
    window.close();
    testing::forgetOffscreenSoftwareWindow();
    Engine::get().resetWorld();
    Log::setQuiet(false);
  }
  bool show(const char* scene, const DrawList& list) {
    // The scene must change before presenting, so that the list counts as the new scene's frame.
    Engine::get().loadNow(scene);
    return window.present(list);
  }
  sdl::SdlWindow window;
};

TEST_F(SceneMemory, TheSceneLeftLetsGoOfItsPicturesAndComingBackDrawsThemAgain) {
  ASSERT_TRUE(window.open("Nomvia", 540, 960, false)) << SDL_GetError();
  window.pollEvents();
  const DrawList a = frameOf("scene_memory_a", "Hello"), b = frameOf("scene_memory_b", "Goodbye");
  ASSERT_TRUE(show("SceneMemoryA", a));
  ASSERT_TRUE(window.present(b)) << "a second frame, into the kept frame";
  ASSERT_TRUE(window.present(a));
  // Weak pointers, so the test's own handles don't keep the art alive and hide a release.
  std::weak_ptr<const sdl::SpriteArt> onlyA = sdl::sharedSpriteArt("scene_memory_a");
  std::weak_ptr<const sdl::SpriteArt> shared = sdl::sharedSpriteArt("scene_memory_shared");

  ASSERT_TRUE(show("SceneMemoryB", b));
  EXPECT_TRUE(onlyA.expired()) << "the picture only the scene left drew is let go";
  EXPECT_FALSE(shared.expired()) << "one the new scene draws too is kept";

  // Back to the first scene: what was let go is made again, the frame whole and right.
  ASSERT_TRUE(show("SceneMemoryA", a));
  // Drawing the other frame in between means any leftover of it would show up in the comparison
  // below.
  ASSERT_TRUE(window.present(b));
  ASSERT_TRUE(window.present(a));
  Picture inWindow;
  ASSERT_TRUE(window.readFrame(inWindow));
  auto offscreen = createOffscreenRenderer(540, 960);
  ASSERT_TRUE(offscreen);
  offscreen->draw(a);
  Picture expected;
  ASSERT_TRUE(offscreen->readPixels(expected));
  EXPECT_TRUE(inWindow.pixels == expected.pixels);
}

}  // namespace
}  // namespace nv
