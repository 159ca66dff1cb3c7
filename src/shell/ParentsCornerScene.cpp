/*
 * Builds two scenes from code: the parents' corner and the screen that says it is time to rest.
 * For the corner, the helpers create widgets and write their pointers into the ParentsCorner
 * component, whose Refresh later fills in texts, lit buttons and locks. Each row has a fixed index
 * that decides its page, its height on that page and its slot in the component's arrays. Pages
 * come into being as rows need them, so the page arrows and dots are built after the last row.
 */
#include "shell/ParentsCornerScene.h"

#include <string>

#include "platform/components/Button.h"
#include "platform/components/Image.h"
#include "platform/core/GameObject.h"
#include "shell/ParentsCorner.h"
#include "shell/SceneKit.h"
#include "shell/TimeToRest.h"
#include "shell/VoiceLines.h"

using namespace kit::scene;

namespace {

// Rows on a page sit at 550, 210, -130 and -470. The lowest row's button area ends at -470 - 60 -
// 110 = -640, just where the page turner begins (-705 + 65), so a larger gap or a fifth row would
// overlap it.
constexpr float kRowTop = 550;
constexpr float kRowGap = 340;
constexpr Vec2 kChoice = {210, 210};
constexpr Vec2 kArrow = {180, 180};

constexpr float kPagesY = -705;  // the page arrows and dots, at the foot of the panel

// The page a row goes on, made when its first row comes.
GameObject* pageFor(GameObject* panel, ParentsCorner* corner, int index) {
  const size_t page = static_cast<size_t>(index / ParentsCorner::kRowsPerPage);
  // Index 3 is still on page 0; index 4 gives 4 / 4 = 1 and adds a second page. Each page has the
  // panel's size and centre, so positions mean the same on both.
  while (corner->pages.size() <= page)
    corner->pages.push_back(
        kit::node(panel, "page" + std::to_string(corner->pages.size()), {0, 0}, {1020, 1560}));
  return corner->pages[page];
}

// A row's heading with its picture, and the object its buttons go in.
GameObject* row(GameObject* panel, ParentsCorner* corner, int index, const char* picture, const char* label) {
  // The remainder starts each page at the top again: index 4 is placed at 550 like index 0.
  const float y = kRowTop - kRowGap * (index % ParentsCorner::kRowsPerPage);
  // From here on `panel` is the page, so turning it hides the whole row.
  panel = pageFor(panel, corner, index);
  kit::icon(panel, std::string("icon") + std::to_string(index), picture, {-400, y + 115}, {100, 100});
  // The left edge is 50 - 390 = -340, just right of the picture, which ends at -350.
  kit::text(panel, std::string("label") + std::to_string(index), label, {50, y + 115}, {780, 90}, 62,
            kit::kInk, true, nv::TextAlign::Left);
  // Kept apart from the heading, so Refresh can hide the buttons of a fixed setting and leave its
  // name and picture in view.
  GameObject* buttons =
      kit::node(panel, std::string("row") + std::to_string(index), {0, y - 60}, {1000, 220});
  // The index must stay below the size of these arrays, 7, and match the setting's place in
  // Refresh's key list.
  corner->rowbuttons[index] = buttons;
  corner->rowlocks[index] =
      kit::icon(panel, std::string("lock") + std::to_string(index), "lock", {0, y - 60}, {150, 150})
          ->gameObject();
  return buttons;
}

// One of the two buttons of an on/off row. Returns the button's own image, because its sprite is
// what Refresh swaps to show the choice; it starts with the unlit one. `crossed` lays a small
// cross over the picture, for an "off" that shares its picture with "on".
nv::Image* choice(GameObject* parent, const std::string& handler, std::function<void()> onClick, Vec2 pos,
                  const char* picture, bool crossed = false) {
  auto* b = kit::button(parent, handler, std::move(onClick), "round_blue", pos, kChoice);
  kit::icon(b->gameObject(), "icon", picture, {0, 0}, {125, 125});
  if (crossed) kit::icon(b->gameObject(), "off", "cross", {55, -55}, {70, 70});
  return b->gameObject()->getComponent<nv::Image>();
}

// A value between two arrows that call onStep with -1 and 1. Returns the text in the middle, empty
// until Refresh writes it. Across the row, the left arrow ends at -290, the picture spans -255 to
// -145, the text -140 to 260, and the right arrow starts at 290, so a wider text would run into
// its neighbours.
nv::Text* stepper(GameObject* parent, const std::string& handler, std::function<void(int)> onStep,
                  const char* picture) {
  auto* back = kit::button(
      parent, handler + "(-1)", [onStep] { onStep(-1); }, "round_orange", {-380, 0}, kArrow);
  kit::icon(back->gameObject(), "icon", "arrow", {-10, 0}, {110, 110})
      ->gameObject()
      ->setLocalRotation({0, 0, 90});
  auto* next = kit::button(
      parent, handler + "(1)", [onStep] { onStep(1); }, "round_orange", {380, 0}, kArrow);
  kit::icon(next->gameObject(), "icon", "arrow", {10, 0}, {110, 110})
      ->gameObject()
      ->setLocalRotation({0, 0, -90});
  kit::icon(parent, "picture", picture, {-200, 0}, {110, 110});
  return kit::text(parent, "value", "", {60, 0}, {400, 130}, 66, kit::kInk);
}

// Arrows either side of a dot for each page.
void pageTurner(GameObject* panel, ParentsCorner* corner) {
  GameObject* turner = kit::node(panel, "pages", {0, kPagesY}, {1000, 130});
  for (int step : {-1, 1}) {
    // The sign of `step` sets side, call and direction alike: -1 puts the button at -380 and turns
    // the arrow by 90 to the left, 1 puts it at 380 and turns it by -90 to the right.
    auto* b = kit::button(turner, "OnPageClick(" + std::to_string(step) + ")",
                          [corner, step] { corner->OnPageClick(step); }, "round_blue",
                          {380.0f * static_cast<float>(step), 0}, {130, 130});
    kit::icon(b->gameObject(), "icon", "arrow", {8.0f * static_cast<float>(step), 0}, {80, 80})
        ->gameObject()
        ->setLocalRotation({0, 0, -90.0f * static_cast<float>(step)});
  }
  const float count = static_cast<float>(corner->pages.size());
  // Dots are 80 apart and centred: two pages give -40 and 40, three would give -80, 0 and 80.
  for (size_t p = 0; p < corner->pages.size(); ++p)
    corner->pagedots.push_back(kit::image(turner, "dot" + std::to_string(p), "round_blue",
                                          {(static_cast<float>(p) - (count - 1) / 2) * 80, 0}, {50, 50}));
}

}  // namespace

void buildParentsCornerScene() {
  kit::camera(Color::rgb(0x87ceeb));
  GameObject* canvas = kit::canvas();
  kit::backdrop(canvas, "background", "bg_sky", Color::white(), false);
  // The component comes first, since the buttons' handlers capture its pointer and row() writes
  // into it.
  GameObject* holder = GameObject::create("ParentsCorner", canvas);
  auto* corner = holder->addComponent<ParentsCorner>();

  auto* home = kit::button(canvas, "OnHomeClick", [corner] { corner->OnHomeClick(); }, "round_orange",
                           {-420, 810}, {170, 170});
  kit::icon(home->gameObject(), "icon", "home", {0, 0}, {110, 110});
  // Set off centre to clear the home button: the title starts at 80 - 390 = -310 and the button
  // ends at -335.
  kit::text(canvas, "title", "Parents' corner", {80, 810}, {780, 150}, 96, kit::kTitle)->outlineWidth = 8;
  GameObject* panel = kit::image(canvas, "panel", "panel", {0, -120}, {1020, 1560})->gameObject();

  GameObject* sound = row(panel, corner, 0, "sound_on", "Sound at start");
  corner->soundon = choice(
      sound, "SetStartSound(true)", [corner] { corner->SetStartSound(true); }, {-150, 0}, "sound_on");
  corner->soundoff = choice(
      sound, "SetStartSound(false)", [corner] { corner->SetStartSound(false); }, {150, 0}, "sound_off");

  GameObject* voice = row(panel, corner, 1, "speaking_head", "Spoken words");
  corner->voiceon = choice(
      voice, "SetVoice(true)", [corner] { corner->SetVoice(true); }, {-150, 0}, "speaking_head");
  // Has the same picture as the "on" button, so the cross tells them apart.
  corner->voiceoff = choice(
      voice, "SetVoice(false)", [corner] { corner->SetVoice(false); }, {150, 0}, "speaking_head", true);

  GameObject* language = row(panel, corner, 2, "globe", "Language");
  corner->languagename = stepper(
      language, "OnLanguageClick", [corner](int s) { corner->OnLanguageClick(s); }, "globe");

  GameObject* limit = row(panel, corner, 3, "clock", "Play time a day");
  corner->playtime = stepper(
      limit, "OnPlayTimeClick", [corner](int s) { corner->OnPlayTimeClick(s); }, "hourglass");

  // Fifth row, so this call opens the second page.
  GameObject* gentle = row(panel, corner, 4, "rainbow", "Gentle play");
  corner->gentleon = choice(
      gentle, "SetGentlePlay(true)", [corner] { corner->SetGentlePlay(true); }, {-150, 0}, "rainbow");
  corner->gentleoff = choice(
      gentle, "SetGentlePlay(false)", [corner] { corner->SetGentlePlay(false); }, {150, 0}, "clock");

  GameObject* scan = row(panel, corner, 5, "replay", "One switch");
  corner->switchtime = stepper(
      scan, "OnSwitchClick", [corner](int s) { corner->OnSwitchClick(s); }, "point_up");

  GameObject* motion = row(panel, corner, 6, "pause", "Still pictures");
  corner->motionon = choice(
      motion, "SetReducedMotion(true)", [corner] { corner->SetReducedMotion(true); }, {-150, 0}, "pause");
  corner->motionoff = choice(
      motion, "SetReducedMotion(false)", [corner] { corner->SetReducedMotion(false); }, {150, 0}, "sparkles");

  // Must follow the last row: it makes one dot for each page that exists now, and a page added
  // later would have none.
  pageTurner(panel, corner);
}

void buildTimeToRestScene() {
  kit::camera(Color::rgb(0x1d2b53));
  GameObject* canvas = kit::canvas();
  kit::backdrop(canvas, "background", "", Color::rgb(0x1d2b53), false);
  auto* rest = GameObject::create("TimeToRest", canvas)->addComponent<TimeToRest>();
  kit::prompt(canvas, voice::kTimeToRest);
  kit::icon(canvas, "moon", "moon", {0, 520}, {380, 380});
  kit::icon(canvas, "sleepy", "sleepy", {0, 140}, {300, 300});
  kit::text(canvas, "title", "Time to rest!", {0, -170}, {1000, 300}, 110, Color::rgb(0xffe9a8));
  kit::text(canvas, "note", "Let's play again tomorrow!", {0, -390}, {1000, 150}, 68, Color::white());
  // The click goes to the component made above. Inside the button the lock ends at -240 and the
  // label starts at 60 - 290 = -230, so a longer label has no room to the left.
  auto* lift = kit::button(canvas, "OnGrownUpClick", [rest] { rest->OnGrownUpClick(); }, "button_blue",
                           {0, -660}, {800, 190});
  kit::icon(lift->gameObject(), "icon", "lock", {-300, 0}, {120, 120});
  kit::text(lift->gameObject(), "label", "More time today", {60, 0}, {580, 150}, 62, Color::white());
}
