#include "games/matchingcards/MatchingCardsScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "games/matchingcards/MatchCardController.h"
#include "games/matchingcards/MatchingCardsGame.h"
#include "platform/audio/Audio.h"
#include "platform/components/Button.h"
#include "platform/components/Image.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "shell/HomeButton.h"
#include "shell/ResultPanel.h"
#include "shell/SceneKit.h"
#include "shell/VoiceLines.h"

using namespace kit::scene;

namespace {

// Pictures a small child tells apart at a glance: one colour and shape each.
const std::vector<std::string> kFaces = {"apple",  "banana",  "grapes", "watermelon",
                                         "carrot", "cupcake", "pizza",  "icecream"};

// Cards per row of each level, top row first; rows are centred, so odd rows sit in the gaps.
const std::vector<std::vector<int>> kLevelRows = {
    {2, 2},        // 4
    {2, 2, 2},     // 6
    {3, 2, 3},     // 8
    {2, 3, 3, 2},  // 10
    {3, 3, 3, 3},  // 12
    {3, 4, 4, 3},  // 14
    {4, 4, 4, 4},  // 16
    {4, 4, 4, 4},  // 16
};

// The world area the cards may fill: under the moves and coins bar, above the banner.
constexpr float kAreaWidth = 10.4f;
constexpr float kAreaTop = 6.4f;
constexpr float kAreaBottom = -7.9f;
constexpr float kGap = 0.3f;
constexpr float kCardAspect = 0.75f;  // width over height
constexpr float kMaxCardWidth = 3.4f;

void buildCard(GameObject* level, int index, nv::Vec3 pos, float width) {
  float height = width / kCardAspect;
  GameObject* card = GameObject::create("card" + std::to_string(index + 1), level);
  card->setLocalPosition(pos);
  auto* art = card->addComponent<nv::SpriteRenderer>("card_back", Vec2{width, height});
  art->backSprite = "card_front";
  card->addComponent<nv::BoxCollider>()->size = {width, height, 0.2f};

  // Both pictures show only from the back, which faces the camera once the card lies at 180°.
  GameObject* face = GameObject::create("face", card);
  auto* faceArt = face->addComponent<nv::SpriteRenderer>("", Vec2{width * 0.72f, width * 0.72f});
  faceArt->sortingOrder = 1;

  // Turned over, local -x is on the right: the tick lands in the lower right corner.
  GameObject* tick = GameObject::create("tick", card);
  tick->setLocalPosition({-width * 0.3f, -height * 0.33f, 0});
  auto* tickArt = tick->addComponent<nv::SpriteRenderer>("", Vec2{width * 0.36f, width * 0.36f});
  tickArt->backSprite = "tick";
  tickArt->sortingOrder = 2;
  tick->setActive(false);
}

GameObject* buildLevel(GameObject* mlevel, int number, const std::vector<int>& rows) {
  GameObject* level = GameObject::create("level" + std::to_string(number), mlevel);
  int widest = *std::max_element(rows.begin(), rows.end());
  int rowCount = static_cast<int>(rows.size());
  float byWidth = (kAreaWidth - kGap * static_cast<float>(widest - 1)) / static_cast<float>(widest);
  float areaHeight = kAreaTop - kAreaBottom;
  float byHeight =
      (areaHeight - kGap * static_cast<float>(rowCount - 1)) / static_cast<float>(rowCount) * kCardAspect;
  float width = std::min({kMaxCardWidth, byWidth, byHeight});
  float height = width / kCardAspect;

  float stepX = width + kGap, stepY = height + kGap;
  float top = (kAreaTop + kAreaBottom) / 2 + stepY * static_cast<float>(rowCount - 1) / 2;
  int index = 0;
  for (int r = 0; r < rowCount; ++r) {
    float left = -stepX * static_cast<float>(rows[r] - 1) / 2;
    for (int c = 0; c < rows[r]; ++c)
      buildCard(level, index++,
                {left + stepX * static_cast<float>(c), top - stepY * static_cast<float>(r), 0}, width);
  }
  return level;
}

// A rounded badge in the top bar: a picture, a small label and a big number. The two badges sit
// right of the home button in the top left corner.
nv::Text* counter(GameObject* canvas, const std::string& name, const std::string& label,
                  const std::string& picture, Vec2 pos) {
  auto* badge = kit::image(canvas, name + "_badge", "rounded", pos, {400, 170}, Color(1, 1, 1, 0.92f));
  kit::icon(badge->gameObject(), "icon", picture, {-125, 0}, {110, 110});
  kit::text(badge->gameObject(), "label", label, {65, 45}, {240, 60}, 44, kInk);
  return kit::text(badge->gameObject(), name, "0", {65, -22}, {240, 100}, 88, kTitle);
}

// The complete panel's rows carry the number on child 0, where the controller looks for it.
const kit::ResultRowLook kRow{.size = {560, 150},
                              .pictureX = -190,
                              .pictureSize = 120,
                              .numberSize = {300, 140},
                              .numberFont = 100,
                              .numberFirst = true};

GameObject* buildComplete(GameObject* canvas, MatchCardController* game) {
  GameObject* panel = kit::resultPanel(
      canvas, {.boardHeight = 1260, .title = {"Well done!", 480}, .picture = {"trophy", "trophy", 270, 230}});
  kit::resultRow(panel, {"score", "value", "star_gold", {0, 110}}, kRow);
  // No coins are added for a round, so its points carry a star, not a coin.
  kit::resultRow(panel, {"reward", "value", "glowstar", {0, -50}}, kRow);
  kit::waysOn(
      panel,
      {.againHandler = "OnPlayAgainCLick",
       .againY = -260,
       .gamesY = -470,
       .height = 190,
       .againPicture = "play",
       .againLabel = "Play"},
      [game] { game->OnPlayAgainCLick(); }, [game] { game->OnMiniGamesClick(); });
  panel->setActive(false);
  return panel;
}

GameObject* buildFail(GameObject* canvas, MatchCardController* game) {
  GameObject* panel = kit::resultPanel(canvas, {.name = "fail",
                                                .boardHeight = 1160,
                                                .title = {"Out of moves!", 430, 110},
                                                .picture = {"face", "thinking", 240, 210},
                                                .effect = "timeup",
                                                .line = voice::kGoodTry});
  GameObject* board = panel->child(1);
  kit::text(board, "offer", "Watch a video for 5 more moves", {0, 50}, {780, 150}, 64, kInk);
  kit::panelButton(
      panel, "OnWatchVidToGetStepsClick", [game] { game->OnWatchVidToGetStepsClick(); }, "button_green",
      {0, -170}, {620, 200}, "video", "+5 moves");
  kit::panelButton(
      panel, "OnNoThanksClick", [game] { game->OnNoThanksClick(); }, "button_red", {0, -390}, {620, 170},
      "cross", "No thanks");
  panel->setActive(false);
  return panel;
}

nv::ParticleEmitter* sparkle(const std::string& name) {
  return kit::burst(GameObject::create(name),
                    {.minSize = 0.3f, .maxSize = 0.6f, .minSpeed = 3, .maxSpeed = 6});
}

}  // namespace

void buildMatchingCardsScene() {
  kit::camera(Color::rgb(0xd6f5e3));
  // The world background: a canvas would draw over the cards.
  kit::worldBackground("bg_mint");

  GameObject* holder = GameObject::create("MatchCardController");
  auto* game = holder->addComponent<MatchCardController>();
  game->carditem = kFaces;

  GameObject* mlevel = GameObject::create("mlevel");
  for (size_t i = 0; i < kLevelRows.size(); ++i)
    game->mlevel.push_back(buildLevel(mlevel, static_cast<int>(i) + 1, kLevelRows[i]));

  game->p1 = sparkle("p1");
  game->p2 = sparkle("p2");

  GameObject* canvas = kit::canvas();
  game->stepsdisp = counter(canvas, "stepsdisp", "Moves", "point_up", {-135, 850});
  game->coins = counter(canvas, "coins", "Coins", "coin", {305, 850});
  kit::homeButton(canvas);
  game->complete = buildComplete(canvas, game);
  game->fail = buildFail(canvas, game);

  kit::gameSounds(game, nullptr, MatchingCardsGame::kPrompt.clip);
}
