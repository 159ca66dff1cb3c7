#pragma once
#include <functional>
#include <string>

#include "platform/math/Math.h"
#include "shell/SceneKit.h"
#include "shell/VoiceLines.h"

namespace nv {
class Button;
class GameObject;
class Text;
}  // namespace nv

namespace kit {

// The look every game's result and failure panels share: a full-screen dim layer that shields the
// game, a white board as wide as every panel's, an outlined title at the top of the board and a big
// picture under it.
struct PanelTitle {
  std::string text;
  float y = 0;  // on the board
  float size = 120;
};
struct PanelPicture {
  std::string name;  // the picture's object
  std::string sprite;
  float y = 0;  // on the board
  float size = 220;
};
struct ResultPanelLook {
  std::string name = "complete";  // the field it is built for: complete, fail, timeup, ...
  float boardHeight = 0;
  PanelTitle title;
  PanelPicture picture;
  std::string effect = "complete";      // sounded each time it shows; empty where the game sounds it
  std::string line = voice::kWellDone;  // said after the effect
  // For a round that gained nothing (see ResultCue::gained): the title shown instead, when given.
  std::string gentleTitle = "";
};

// Builds the panel on `canvas`, shown; the caller adds its rows and buttons, then hides it. The
// board is the panel's child 1, after the dim layer. Its sound (ResultCue) sits on the panel.
nv::GameObject* resultPanel(nv::GameObject* canvas, const ResultPanelLook& look);

// The panel praises only when `gained` says the round won something; else it gives the gentle cue.
void praiseOnlyWhen(nv::GameObject* panel, std::function<bool()> gained);

// A wide panel button with a picture on its left and a white label.
nv::Button* panelButton(nv::GameObject* panel, const std::string& handler, std::function<void()> onClick,
                        const std::string& sprite, nv::Vec2 pos, nv::Vec2 size, const std::string& picture,
                        const std::string& label);

// A number row of a result board: a pale band holding the picture, a label where given, and the
// number, a text showing "0" until the game fills it in.
struct ResultRow {
  std::string band;    // the band's object
  std::string number;  // the number's object, often the field it fills
  std::string picture;
  nv::Vec2 pos;
  std::string label = "";
};
// How a game's rows look; the defaults are the timed games' score board.
struct ResultRowLook {
  nv::Vec2 size = {600, 140};
  float pictureX = -200;
  float pictureSize = 110;
  nv::Vec2 numberPos = {70, 0};
  nv::Vec2 numberSize = {320, 130};
  float numberFont = 96;
  nv::Color numberColor = kInk;
  nv::TextAlign numberAlign = nv::TextAlign::Center;
  bool numberFirst = false;  // the number is the band's child 0, where its game looks for it
  nv::Vec2 labelPos = {-50, 0};
  nv::Vec2 labelSize = {220, 100};
  float labelFont = 56;
};
nv::Text* resultRow(nv::GameObject* panel, const ResultRow& row, const ResultRowLook& look = {});
// The score board's row: the band `name`row, the number `name`.
nv::Text* resultRow(nv::GameObject* panel, const std::string& name, const std::string& picture, nv::Vec2 pos);

// A result panel's two ways on: play again (green) and back to the games list (orange), buttons
// named after the game's handlers.
struct WaysOn {
  std::string againHandler = "OnPlayAgainClick";
  std::string gamesHandler = "OnMiniGamesClick";
  float againY = 0;
  float gamesY = 0;
  float height = 170;
  std::string againPicture = "replay";
  std::string againLabel = "Again";
};
void waysOn(nv::GameObject* panel, const WaysOn& look, std::function<void()> onAgain,
            std::function<void()> onGames);

// The timed games' two boards. Time's up: the video offer (+15 sec) and no thanks, buttons named
// after the given handlers. The result: score, high score and coins rows with Play and Games.
struct TimeUpBoard {
  nv::GameObject* panel;
  nv::Button* video;
  nv::Button* noThanks;
};
TimeUpBoard timeUpBoard(nv::GameObject* canvas, const std::string& videoHandler,
                        std::function<void()> onVideo, const std::string& noThanksHandler,
                        std::function<void()> onNoThanks);

struct ScoreBoard {
  nv::GameObject* panel;
  nv::Text* score;
  nv::Text* highscore;
  nv::Text* coins;
};
ScoreBoard scoreBoard(nv::GameObject* canvas, const std::string& picture, std::function<void()> onPlayAgain,
                      std::function<void()> onMiniGames);
// The same board for a timed game's controller, whose `score`, `highscore`, `coins` and `complete`
// fields it fills and whose OnPlayAgainClick / OnMiniGamesClick its buttons call. It praises only
// a round that `gained` something (praiseOnlyWhen).
template <class Game>
void scoreBoardOf(nv::GameObject* canvas, const std::string& picture, Game* game,
                  std::function<bool()> gained) {
  ScoreBoard board = scoreBoard(
      canvas, picture, [game] { game->OnPlayAgainClick(); }, [game] { game->OnMiniGamesClick(); });
  game->score = board.score;
  game->highscore = board.highscore;
  game->coins = board.coins;
  game->complete = board.panel;
  praiseOnlyWhen(board.panel, std::move(gained));
}

}  // namespace kit
