/*
 * Builds the panels a round ends on, from shared parts laid down in a fixed order. resultPanel
 * makes the dim layer as child 0 and the board as child 1; rows and buttons are added to the panel
 * itself afterwards, so they follow in the order RoundEnd::popIn animates them. timeUpBoard and
 * scoreBoard assemble whole panels for timed games, hide them and return pointers to the parts the
 * game goes on using.
 */
#include "shell/ResultPanel.h"

#include "platform/audio/Audio.h"
#include "platform/components/Button.h"
#include "platform/components/Image.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "shell/ResultCue.h"
#include "shell/SceneKit.h"
#include "shell/Words.h"

namespace kit {

namespace {
const nv::Color kDim = nv::Color(0, 0, 0, 0.55f);
const nv::Color kRowBand = nv::Color::rgb(0xfff1c9);
constexpr float kBoardWidth = 920;
}  // namespace

nv::GameObject* resultPanel(nv::GameObject* canvas, const ResultPanelLook& look) {
  nv::GameObject* panel = node(canvas, look.name, {0, 0}, {1080, 1920});
  panel->addComponent<nv::AudioSource>();
  // ResultCue looks for an audio source on its own object, so both components have to sit on the
  // panel.
  auto* cue = panel->addComponent<ResultCue>();
  cue->effect = look.effect;
  cue->line = look.line;
  backdrop(panel, "dim", "", kDim, true);
  auto* board = image(panel, "board", "panel", {0, 40}, {kBoardWidth, look.boardHeight});
  // image() turns the pointer off, so the board takes it back here.
  board->raycastTarget = true;
  // Title and picture are children of the board, so their heights count from its centre, which
  // sits 40 above the panel's: a title at 520 is at 560 on the panel.
  auto* title = text(board->gameObject(), "title", look.title.text, {0, look.title.y}, {860, 160},
                     look.title.size, kTitle);
  title->outlineWidth = 8;
  title->outlineColor = nv::Color::white();
  // The cue reads the praise title from this text when it starts. With a gentle title set, each
  // showing writes one of the two back, over anything else put there.
  cue->title = title;
  cue->gentletitle = look.gentleTitle;
  cue->gentleline = voice::kNiceTry;
  icon(board->gameObject(), look.picture.name, look.picture.sprite, {0, look.picture.y},
       {look.picture.size, look.picture.size});
  return panel;
}

// A null panel or one without a cue is left alone. The function is asked at each showing, so it
// has to answer for the round just ended.
void praiseOnlyWhen(nv::GameObject* panel, std::function<bool()> gained) {
  if (auto* cue = panel ? panel->getComponent<ResultCue>() : nullptr) cue->gained = std::move(gained);
}

// Picture and label keep their places whatever `size` is. On a 620 wide button the edges are at
// ±310, the picture spans -250 to -130 and the label box -140 to 260, so a much narrower button
// would not hold them.
nv::Button* panelButton(nv::GameObject* panel, const std::string& handler, std::function<void()> onClick,
                        const std::string& sprite, nv::Vec2 pos, nv::Vec2 size, const std::string& picture,
                        const std::string& label) {
  auto* b = button(panel, handler, std::move(onClick), sprite, pos, size);
  icon(b->gameObject(), "icon", picture, {-190, 0}, {120, 120});
  text(b->gameObject(), "label", label, {60, 0}, {400, 120}, 76, nv::Color::white());
  return b;
}

nv::Text* resultRow(nv::GameObject* panel, const ResultRow& row, const ResultRowLook& look) {
  nv::GameObject* band = image(panel, row.band, "rounded", row.pos, look.size, kRowBand)->gameObject();
  // One recipe for the number, run at one of two moments: children are ordered by creation, so
  // running it before the icon makes the number child 0.
  auto number = [&] {
    return text(band, row.number, "0", look.numberPos, look.numberSize, look.numberFont, look.numberColor,
                true, look.numberAlign);
  };
  nv::Text* shown = look.numberFirst ? number() : nullptr;
  icon(band, "icon", row.picture, {look.pictureX, 0}, {look.pictureSize, look.pictureSize});
  if (!row.label.empty())
    text(band, "label", row.label, look.labelPos, look.labelSize, look.labelFont, kInk, true,
         nv::TextAlign::Left);
  return shown ? shown : number();
}

// "score" gives a band named "scorerow" and a number named "score".
nv::Text* resultRow(nv::GameObject* panel, const std::string& name, const std::string& picture,
                    nv::Vec2 pos) {
  return resultRow(panel, {name + "row", name, picture, pos});
}

void waysOn(nv::GameObject* panel, const WaysOn& look, std::function<void()> onAgain,
            std::function<void()> onGames) {
  panelButton(panel, look.againHandler, std::move(onAgain), "button_green", {0, look.againY},
              {620, look.height}, look.againPicture, look.againLabel);
  panelButton(panel, look.gamesHandler, std::move(onGames), "button_orange", {0, look.gamesY},
              {620, look.height}, "gamepad", "Games");
}

TimeUpBoard timeUpBoard(nv::GameObject* canvas, const std::string& videoHandler,
                        std::function<void()> onVideo, const std::string& noThanksHandler,
                        std::function<void()> onNoThanks) {
  // The game sounds its own time-up; the panel only speaks.
  nv::GameObject* panel = resultPanel(canvas, {.name = "timeup",
                                               .boardHeight = 1120,
                                               .title = {"Time's up!", 410},
                                               .picture = {"clock", "hourglass", 200, 230},
                                               .effect = "",
                                               .line = voice::kTimesUp});
  nv::Button* video = panelButton(panel, videoHandler, std::move(onVideo), "button_green", {0, -100},
                                  {640, 210}, "video", "+15 sec");
  nv::Button* no = panelButton(panel, noThanksHandler, std::move(onNoThanks), "button_orange", {0, -340},
                               {640, 180}, "cross", "No thanks");
  // Hidden only once it is complete; showing it later is what sets off the cue.
  panel->setActive(false);
  return {panel, video, no};
}

ScoreBoard scoreBoard(nv::GameObject* canvas, const std::string& picture, std::function<void()> onPlayAgain,
                      std::function<void()> onMiniGames) {
  nv::GameObject* panel = resultPanel(canvas, {.boardHeight = 1320,
                                               .title = {"Well done!", 520},
                                               .picture = {"trophy", picture, 330},
                                               .gentleTitle = words::text(words::Id::GoodTry)});
  // A braced list is evaluated left to right, so the rows become children as score, high score,
  // coins, and pop in that way. They are 140 high and 155 apart, which leaves gaps of 15.
  ScoreBoard board{panel, resultRow(panel, "score", "star_gold", {0, 160}),
                   resultRow(panel, "highscore", "trophy", {0, 5}),
                   resultRow(panel, "coins", "coin", {0, -150})};
  // At the default height of 170 the buttons span -235 to -405 and -420 to -590, above the board's
  // lower edge at -620.
  waysOn(panel, {.againY = -320, .gamesY = -505, .againLabel = "Play"}, std::move(onPlayAgain),
         std::move(onMiniGames));
  panel->setActive(false);
  return board;
}

}  // namespace kit
