// Every text of every scene, in every language, fits its box at the window sizes the screen tests
// use: none is cut or runs out of its box, however long the language's words.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fresh_process.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/sdl/Fonts.h"
#include "platform/render/sdl/TextCache.h"
#include "platform/text/Translation.h"
#include "shell/GameTable.h"
#include "shell/Languages.h"
#include "shell/ParentalGate.h"
#include "shell/SceneNames.h"
#include "shell/Words.h"

namespace {

using nv::Translation;

struct Size {
  int width, height;
};
const Size kSizes[] = {{540, 960}, {1080, 1920}, {1200, 600}, {200, 300}};

struct Placed {
  std::string english;
  nv::sdl::TextKey key;  // the text as its box lays it out at one window size (its rest scale)
  std::string where;
};

std::string pathOf(const nv::GameObject* o) {
  std::string path = o->name();
  for (const nv::GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// Every text of the tree, shown or not yet (a result panel), at its size when it shows.
void collect(const nv::GameObject* o, std::vector<Placed>& out) {
  for (const auto& c : o->components()) {
    auto* t = dynamic_cast<const nv::Text*>(c.get());
    if (!t || t->text.empty()) continue;
    const float k = nv::Screen::canvasScale();
    const nv::Vec2 box = o->rectSize();
    Placed p;
    p.english = t->text;
    p.where = pathOf(o);
    p.key.size = static_cast<int>(std::lround(t->fontSize * k));
    p.key.bold = t->bold;
    p.key.align = t->alignment;
    p.key.wrapWidth = static_cast<int>(std::lround(box.x * k));
    if (t->outlineWidth > 0) p.key.outline = std::max(1, static_cast<int>(std::lround(t->outlineWidth * k)));
    if (t->fit) p.key.fitHeight = std::max(1, static_cast<int>(std::lround(box.y * k)));
    if (p.key.size >= 1) out.push_back(p);
  }
  for (int i = 0; i < o->childCount(); ++i) collect(o->child(i), out);
}

// What is wrong with the text's picture in its box; empty when it fits.
std::string misfit(const nv::sdl::TextKey& key) {
  SDL_Surface* s = nv::sdl::renderText(key);
  if (!s) return "";
  TTF_Font* font = nv::sdl::textFont(key.bold, key.size);
  const int oneLine = (font ? std::max(TTF_FontLineSkip(font), key.size * 11 / 10) : 0) + 2 * key.outline;
  std::string why;
  // The renderer's own allowance: the rim may stand out of the box by its width on each side.
  if (s->w > key.wrapWidth + 2 * key.outline)
    why = "is " + std::to_string(s->w) + " px wide in a box of " + std::to_string(key.wrapWidth);
  else if (key.fitHeight > 0 && s->h > std::max(key.fitHeight, oneLine) + 2 * key.outline)
    why = "is " + std::to_string(s->h) + " px tall in a box of " + std::to_string(key.fitHeight);
  SDL_FreeSurface(s);
  return why;
}

// A translation may shrink its text to fit, down to this share of its size (or the English one's).
constexpr float kLegible = 0.6f;

nv::sdl::TextKey englishKey(const Placed& p, const std::string& english) {
  nv::sdl::TextKey key = p.key;
  key.text = english;
  return key;
}

// Letters, not bytes: what makes a line long.
size_t letters(const std::string& s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// `english` as `code` shows it; a text with the gate's sum in it shows the sum that is longest in
// that language, so every question the gate may ask fits.
std::string longestShown(const std::string& code, const std::string& english,
                         const std::vector<std::string>& sums) {
  std::string asked;
  size_t at = std::string::npos;
  for (size_t i = 0; i < sums.size() && at == std::string::npos; ++i) at = english.find(asked = sums[i]);
  if (at == std::string::npos) return Translation::shownIn(code, english);
  std::string longest;
  for (int first = ParentalGate::kMinFirst; first <= ParentalGate::kMaxFirst; first += 10)
    for (int second = ParentalGate::kMinSecond; second <= ParentalGate::kMaxSecond; ++second) {
      std::string text = english;
      text.replace(at, asked.size(), words::sum(first, second));
      std::string shown = Translation::shownIn(code, text);
      if (letters(shown) > letters(longest)) longest = shown;
    }
  return longest;
}

std::vector<std::string> scenes() {
  std::vector<std::string> all = {SceneNames::Menu, SceneNames::ParentsCorner, SceneNames::TimeToRest};
  for (const GameRow& row : GameTable::Games()) all.push_back(row.scene);
  return all;
}

TEST(TextFit, EverySceneFitsItsTextsInEveryLanguageAtEveryWindowSize) {
  if (!nv::sdl::textFont(false, 20)) GTEST_SKIP() << "fonts not installed";
  for (const Size& size : kSizes) {
    for (const std::string& scene : scenes()) {
      nv::testing::freshProcess();
      languages::Install();
      nv::Screen::setSize(size.width, size.height);
      nv::Engine::get().loadNow(scene);
      nv::Engine::get().frame(1.0 / 60);
      std::vector<Placed> texts;
      for (nv::GameObject* root : nv::Engine::get().roots()) collect(root, texts);
      std::vector<std::string> asked;  // the sums the gate asked
      if (scene == SceneNames::Menu) {
        // The gate's title and question, then after a wrong answer, then locked.
        ParentalGate::Ask([] {});
        ParentalGate* gate = nv::GameObject::find("ParentalGate")->getComponent<ParentalGate>();
        asked.push_back(words::sum(gate->first, gate->second));
        for (int wrong = 0; wrong <= ParentalGate::kTriesBeforeLock; ++wrong) {
          collect(gate->gameObject(), texts);
          if (wrong == ParentalGate::kTriesBeforeLock) break;
          gate->typed = std::to_string(gate->answer + 1);
          gate->ParentalGateAnswer();
          asked.push_back(words::sum(gate->first, gate->second));
        }
      }
      ASSERT_FALSE(texts.empty()) << scene;
      for (const Translation::Language& lang : Translation::languages()) {
        for (Placed p : texts) {
          p.key.text = longestShown(lang.code, p.english, asked);
          std::string why = misfit(p.key);
          // Shrunk to fit, but still read at a glance: as large as the English, or most of its size.
          const int drawn = nv::sdl::fittedSize(p.key);
          const int english = nv::sdl::fittedSize(englishKey(p, longestShown("en", p.english, asked)));
          if (why.empty() && drawn < std::min(english, static_cast<int>(kLegible * p.key.size)))
            why = "shrinks to " + std::to_string(drawn) + " px of its " + std::to_string(p.key.size) +
                  " (English " + std::to_string(english) + ")";
          EXPECT_TRUE(why.empty()) << size.width << "x" << size.height << " " << scene << " " << lang.code
                                   << " " << p.where << " \"" << p.key.text << "\" " << why;
        }
      }
      nv::Engine::get().resetWorld();
    }
  }
  nv::Screen::setSize(540, 960);
}

}  // namespace
