// A plain SDL2 program that draws about what the game's menu shows (a sky background, six food
// pictures, two round buttons, two text lines) every frame with vsync. It is the yardstick of
// bench/window_bench.sh: whatever the game costs above it is the engine's own cost.
//
//   plain_sdl [--spin]   --spin turns one picture a little every frame
//   plain_sdl --cards    instead: a full-screen background picture and 16 card pictures in the
//                        card game's largest grid, one card turning (narrowing in x) every frame
//
// With NOMVIA_BENCH_MARKERS=1 it prints, like the game, "first-frame MS" once the first frame is
// presented and "frames N presented N" at exit (it ends on SIGTERM or when the window closes), and
// "counts N presented N" on SIGUSR1.
#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Initialization

volatile std::sig_atomic_t countsAsked = 0;

// The signal handler only raises the flag and the frame loop prints, because fprintf must not run
// inside a handler. The flag is cleared before printing, so a request that arrives meanwhile is
// answered after the next frame. Both numbers are the same because each counted frame was
// presented.
void sayCountsWhenAsked(long long frames) {
  if (!countsAsked) return;
  countsAsked = 0;
  std::fprintf(stderr, "counts %lld presented %lld\n", frames, frames);
  std::fflush(stderr);
}

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr const char* kTextFont = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf";
constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// The same measure as the game's marker: the kernel's start time of the process (10 ms ticks).
double msSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The process name sits in parentheses and may itself hold spaces or brackets, so the fields are
  // counted from the last closing one. Two characters further on begins field 3.
  size_t paren = stat.rfind(')');
  if (paren == std::string::npos) return -1;
  std::istringstream fields(stat.substr(paren + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    // Field 22 is the start time in clock ticks since boot, which is why the current time comes
    // from the boot clock too. At 100 ticks a second, 12345 means 123.45 s after boot. A line that
    // ends too early falls through to -1.
    if (i < 22) continue;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return (now.tv_sec + now.tv_nsec / 1e9 - started) * 1000.0;
  }
  return -1;
}

// Takes ownership of the surface and frees it whether or not the texture could be made. A null
// surface gives a null texture, so a failed text rendering passes through to the caller.
SDL_Texture* toTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  return texture;
}

// One pixel wide is enough, since the colour changes only from top to bottom; drawing stretches it
// over the whole picture.
SDL_Texture* skyTexture(SDL_Renderer* renderer) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 256, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < 256; ++y) {
    float t = y / 255.0f;
    auto mix = [t](int a, int b) { return static_cast<Uint32>(a + (b - a) * t); };
    // The pitch is in bytes and px counts four-byte pixels, hence the division. The top row comes
    // out as 8cd0fc and the bottom row as e8f4ff.
    px[y * s->pitch / 4] = 0xff000000u | mix(0x8c, 0xe8) << 16 | mix(0xd0, 0xf4) << 8 | mix(0xfc, 0xff);
  }
  return toTexture(renderer, s);
}

// A filled disc with a soft one-pixel edge, so it looks like the game's anti-aliased shapes.
SDL_Texture* discTexture(SDL_Renderer* renderer, int size, Uint32 rgb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<Uint32*>(s->pixels);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measured from the pixel's middle, hence the half. With size 100 the radius is 50: a
      // distance of 49.4 gives an alpha of 0.6, anything under 49 is solid and anything over 50 is
      // clear.
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      float a = std::fmin(std::fmax(r - d, 0.0f), 1.0f);
      px[y * s->pitch / 4 + x] = static_cast<Uint32>(a * 255) << 24 | rgb;
    }
  SDL_Texture* t = toTexture(renderer, s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

SDL_Texture* emojiTexture(SDL_Renderer* renderer, TTF_Font* font, const char* utf8) {
  SDL_Color white{255, 255, 255, 255};
  return font ? toTexture(renderer, TTF_RenderUTF8_Blended(font, utf8, white)) : nullptr;
}

SDL_Texture* textTexture(SDL_Renderer* renderer, TTF_Font* font, const char* text, SDL_Color colour) {
  return font ? toTexture(renderer, TTF_RenderUTF8_Blended(font, text, colour)) : nullptr;
}

// A portrait background: a vertical gradient with a few soft light discs, at window size.
SDL_Texture* backgroundTexture(SDL_Renderer* renderer) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<Uint32*>(s->pixels);
  const float spots[][3] = {{90, 120, 60}, {450, 220, 90}, {60, 640, 80}, {300, 860, 70}};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      float t = static_cast<float>(y) / kHeight, light = 0;
      // Each spot is a centre x, a centre y and a radius. Its light is 1 at the centre and falls
      // evenly to 0 at the radius; where spots overlap the strongest counts, not the sum.
      for (auto& c : spots) light = std::fmax(light, 1 - std::hypot(x - c[0], y - c[1]) / c[2]);
      light = std::fmax(light, 0.0f) * 0.25f;
      auto mix = [&](int a, int b) {
        // Without the limit a bright channel would spill into its neighbour when shifted. At the
        // centre of the first spot, y = 120, red is 200 - 7.5 + 63.75 = 256.25 and is held at 255.
        return static_cast<Uint32>(std::fmin(255.0f, a + (b - a) * t + 255 * light));
      };
      px[y * s->pitch / 4 + x] = 0xff000000u | mix(0xc8, 0x8c) << 16 | mix(0xf0, 0xdc) << 8 | mix(0xe4, 0xc4);
    }
  return toTexture(renderer, s);
}

// A white card with rounded corners and a grey rim, at twice the size it is drawn.
SDL_Texture* cardTexture(SDL_Renderer* renderer, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<Uint32*>(s->pixels);
  const float r = 20;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // How far the pixel lies outside the inner rectangle that is inset by r on each side, and 0
      // inside it. Along a straight edge only one of dx and dy counts; in a corner both do, which
      // makes the corner round.
      float dx = std::fmax(std::fmax(r - x - 0.5f, x + 0.5f - (w - r)), 0.0f);
      float dy = std::fmax(std::fmax(r - y - 0.5f, y + 0.5f - (h - r)), 0.0f);
      float d = std::hypot(dx, dy);
      float a = std::fmin(std::fmax(r - d, 0.0f), 1.0f);
      // The grey rim is five texture pixels wide: at mid-height x = 4 gives r - d = 4.5 and is
      // grey, x = 5 gives 5.5 and is white. Drawn at half size it is 2.5 wide.
      Uint32 rgb = r - d < 5 ? 0xd8dce8 : 0xffffff;
      px[y * s->pitch / 4 + x] = static_cast<Uint32>(a * 255) << 24 | rgb;
    }
  SDL_Texture* t = toTexture(renderer, s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// A texture and where it is drawn. The texture is not owned, and several sprites may share one, as
// the clouds do.
struct Sprite {
  SDL_Texture* texture;
  SDL_Rect place;
};

// The card game's level 8: 4 × 4 cards of 116 × 154 at these centres (from its scene at 540 × 960).
constexpr int kCardWidth = 116, kCardHeight = 154;
constexpr int kCardColumns[] = {73, 204, 336, 467};
constexpr int kCardRows[] = {262, 432, 602, 772};

int runCards(SDL_Renderer* renderer, bool printMarkers) {
  SDL_Texture* background = backgroundTexture(renderer);
  SDL_Texture* card = cardTexture(renderer, 2 * kCardWidth, 2 * kCardHeight);
  std::vector<SDL_Rect> cards;
  for (int cy : kCardRows)
    for (int cx : kCardColumns)
      cards.push_back({cx - kCardWidth / 2, cy - kCardHeight / 2, kCardWidth, kCardHeight});
  long long frames = 0;
  bool running = true;
  while (running) {
    // Update
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) running = false;
    // Each card turns for 60 frames, then the next takes over, so 16 cards take 960 frames. Frame
    // 130 is ten frames into the turn of card 2.
    const size_t turning = static_cast<size_t>(frames / 60) % cards.size();

    // Draw
    SDL_RenderCopy(renderer, background, nullptr, nullptr);
    for (size_t i = 0; i < cards.size(); ++i) {
      SDL_Rect place = cards[i];
      if (i == turning) {
        // The width follows the cosine over half a turn: 116 at frame 0, 58 at frame 20, about
        // nothing at frame 30, then wide again. Half the lost width is added to x, 29 at frame 20,
        // so the card narrows about its middle. At least one pixel is kept because an empty
        // rectangle would draw nothing.
        int w =
            static_cast<int>(std::lround(kCardWidth * std::fabs(std::cos(frames % 60 * 3.14159265 / 60))));
        place = {place.x + (kCardWidth - w) / 2, place.y, std::max(w, 1), place.h};
      }
      SDL_RenderCopy(renderer, card, nullptr, &place);
    }
    SDL_RenderPresent(renderer);
    // Counted and timed after the present call, so the figure includes getting the first frame
    // out.
    if (++frames == 1 && printMarkers) std::fprintf(stderr, "first-frame %.1f\n", msSinceProcessStart());
    sayCountsWhenAsked(frames);
  }
  if (printMarkers) std::fprintf(stderr, "frames %lld presented %lld\n", frames, frames);
  return 0;
}

// Places a texture around a centre, at its own size or scaled to the given width. A null texture
// gives an empty rectangle.
SDL_Rect centred(SDL_Texture* texture, int cx, int cy, int width = 0) {
  int w = 0, h = 0;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  if (width > 0 && w > 0) {
    // The height must be worked out before w is overwritten, as it needs the old width: 136 by 128
    // at width 88 becomes 88 by 82.
    h = h * width / w;
    w = width;
  }
  return {cx - w / 2, cy - h / 2, w, h};
}

}  // namespace

int main(int argc, char** argv) {
  bool spin = argc > 1 && std::strcmp(argv[1], "--spin") == 0;
  bool cardMode = argc > 1 && std::strcmp(argv[1], "--cards") == 0;
  const char* markers = std::getenv("NOMVIA_BENCH_MARKERS");
  bool printMarkers = markers && std::strcmp(markers, "1") == 0;
  // Installed only with the markers on; otherwise SIGUSR1 keeps its default action and ends the
  // process.
  if (printMarkers) std::signal(SIGUSR1, [](int) { countsAsked = 1; });

  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "plain_sdl: %s\n", SDL_GetError());
    return 1;
  }
  // SDL reads this hint when a texture is created, so it has to be set before the first one; "1"
  // asks for linear filtering.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Window* window = SDL_CreateWindow("plain_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kHeight, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "plain_sdl: %s\n", SDL_GetError());
    return 1;
  }
  // Positions stay in 540 by 960 units however the window is resized; SDL scales them to fit.
  SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
  // The card picture uses no text, so it branches off before the fonts are opened.
  if (cardMode) {
    int status = runCards(renderer, printMarkers);
    SDL_Quit();
    return status;
  }

  TTF_Font* title = TTF_OpenFont(kTextFont, 110);
  TTF_Font* subtitle = TTF_OpenFont(kTextFont, 40);
  TTF_Font* emoji = TTF_OpenFont(kEmojiFont, 0);  // a bitmap font with one size
  // A missing font is reported but doesn't stop the run: its textures stay null and those pictures
  // are simply absent, so the frames then cost less than intended.
  if (!title || !subtitle || !emoji)
    std::fprintf(stderr, "plain_sdl: a font is missing: %s\n", TTF_GetError());

  SDL_Texture* sky = skyTexture(renderer);
  SDL_Texture* cloud = discTexture(renderer, 128, 0xffffff);
  // The setting belongs to the texture, so it fades all five clouds.
  SDL_SetTextureAlphaMod(cloud, 150);
  std::vector<Sprite> sprites;
  const SDL_Point clouds[] = {{100, 130}, {160, 110}, {220, 140}, {430, 290}, {130, 500}};
  for (SDL_Point c : clouds) sprites.push_back({cloud, centred(cloud, c.x, c.y)});
  SDL_Texture* play = discTexture(renderer, 184, 0x4cc35a);
  SDL_Texture* sound = discTexture(renderer, 100, 0x3d8de0);
  sprites.push_back({play, centred(play, 270, 460)});
  sprites.push_back({sound, centred(sound, 270, 680)});
  const char* foods[] = {"\U0001F34E", "\U0001F354", "\U0001F34C", "\U0001F9C1", "\U0001F355", "\U0001F353"};
  const SDL_Point spots[] = {{85, 365}, {455, 365}, {70, 565}, {470, 565}, {105, 800}, {435, 800}};
  for (int i = 0; i < 6; ++i) {
    SDL_Texture* food = emojiTexture(renderer, emoji, foods[i]);
    sprites.push_back({food, centred(food, spots[i].x, spots[i].y, 88)});
  }
  SDL_Texture* name = textTexture(renderer, title, "Nomvia", {0xff, 0x7f, 0x1e, 0xff});
  SDL_Texture* tagline = textTexture(renderer, subtitle, "Yummy mini games!", {0x2a, 0x3a, 0x6a, 0xff});
  sprites.push_back({name, centred(name, 270, 180)});
  sprites.push_back({tagline, centred(tagline, 270, 255)});
  // Counts back over the two text lines to the last food: 15 sprites give index 12. A sprite added
  // after the foods would shift it.
  const size_t spinning = sprites.size() - 3;  // the strawberry

  long long frames = 0;
  bool running = true;
  while (running) {
    // Update
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) running = false;

    // Draw
    SDL_RenderCopy(renderer, sky, nullptr, nullptr);
    // Vector order is drawing order, so the clouds, added first, lie beneath the buttons, pictures
    // and text.
    for (size_t i = 0; i < sprites.size(); ++i) {
      // Three degrees a frame make a full turn in 120 frames, about the sprite's centre.
      if (spin && i == spinning)
        SDL_RenderCopyEx(renderer, sprites[i].texture, nullptr, &sprites[i].place, frames * 3.0, nullptr,
                         SDL_FLIP_NONE);
      else SDL_RenderCopy(renderer, sprites[i].texture, nullptr, &sprites[i].place);
    }
    SDL_RenderPresent(renderer);
    if (++frames == 1 && printMarkers) {
      // Taken right after the first present, so processor time, user plus system in milliseconds,
      // and page faults cover start-up alone.
      rusage use{};
      getrusage(RUSAGE_SELF, &use);
      std::fprintf(stderr, "first-frame %.1f cpu %.1f faults %ld\n", msSinceProcessStart(),
                   (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
                       (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3,
                   use.ru_minflt + use.ru_majflt);
    }
    sayCountsWhenAsked(frames);
  }
  if (printMarkers) std::fprintf(stderr, "frames %lld presented %lld\n", frames, frames);

  // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit; one that failed
  // to open is null and skipped.
  for (TTF_Font* font : {title, subtitle, emoji})
    if (font) TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
