// Pictures kept on disk between launches: read back exactly, made again when the file is not
// whole, never served for a picture added after the store opened or for another program.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "platform/core/Events.h"
#include "platform/core/Log.h"
#include "platform/render/Painting.h"
#include "platform/render/Pictures.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/ArtStore.h"
#include "platform/render/sdl/Sprites.h"
#include "platform/render/sdl/TextCache.h"
#include "platform/storage/Files.h"

namespace nv {
namespace {

namespace fs = std::filesystem;
using sdl::ArtStore;
using sdl::SpriteArt;

// The colour and side are captured by value because the painter runs later, when the picture is
// first asked for. The corner radius of 6 only touches the corners, so the middle pixel is the
// plain colour and centre() can tell which painter or file a picture came from.
Pictures::Painter square(int rgb, int side = 40) {
  return [rgb, side] {
    ShapeCanvas c(side, side);
    c.fill(shape::roundedRect(0, 0, static_cast<float>(side), static_cast<float>(side), 6), Color::rgb(rgb));
    return c;
  };
}

// Gives the middle pixel of the full-size level as 0xRRGGBB. The pitch is in bytes and a pixel
// takes four, so pitch / 4 steps one row down; the mask drops the alpha byte.
Uint32 centre(const SpriteArt& art) {
  const SDL_Surface* s = art.level(0);
  return static_cast<const Uint32*>(s->pixels)[(s->h / 2) * (s->pitch / 4) + s->w / 2] & 0xffffffu;
}

// Every level, the smaller ones made from the full one on asking.
bool samePixels(const SpriteArt& a, const SpriteArt& b) {
  // Compared first, so that the loop may ask both pictures for the same level numbers.
  if (a.levelCount() != b.levelCount()) return false;
  for (int i = 0; i < a.levelCount(); ++i) {
    const SDL_Surface *x = a.level(i), *y = b.level(i);
    if (!x || !y || x->w != y->w || x->h != y->h) return false;
    // Rows are compared one by one over w * 4 bytes: a surface's pitch may be wider than its
    // pixels, and the padding bytes mean nothing.
    for (int row = 0; row < x->h; ++row)
      if (std::memcmp(static_cast<const Uint8*>(x->pixels) + row * x->pitch,
                      static_cast<const Uint8*>(y->pixels) + row * y->pitch,
                      static_cast<size_t>(x->w) * 4) != 0)
        return false;
  }
  return std::equal(a.border, a.border + 4, b.border);
}

// The revision is part of the key, so a key must be worked out after the last add() of that name.
// The result of find() is used unchecked: the picture has to be added first.
std::string keyOf(const std::string& name) {
  return "painted-" + name + "-" + std::to_string(Pictures::find(name)->revision);
}

// The store is one for the whole process, so it is closed after each test and the next one starts
// with it off. Nothing here empties the registry of pictures, which is why every test adds names
// of its own.
class ArtStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { ArtStore::close(); }
  std::string dir() const { return (temp_.path() / "pictures").string(); }
  // Follows the store's own naming, the key plus ".art", so that tests can look at, damage or
  // plant a file behind its back.
  fs::path file(const std::string& key) const { return temp_.path() / "pictures" / (key + ".art"); }
  testing::TempDir temp_;
};

TEST_F(ArtStoreTest, APictureIsWrittenOnceMadeAndReadBackExactlyByTheNextLaunch) {
  // Both are added before the store opens; a picture added later would be painted but not kept.
  Pictures::add("kept_written", square(0x12c034), {8, 8, 8, 8});
  Pictures::add("kept_planted", square(0x12c034));
  ASSERT_TRUE(keepPicturesBetweenLaunches(dir()));

  // The first asking paints the picture and writes its file on the way.
  const SpriteArt& made = sdl::spriteArt("kept_written");
  ASSERT_TRUE(fs::exists(file(keyOf("kept_written"))));
  SpriteArt back;
  // The borders are stored in the file and have to match those asked for, or the load is refused.
  const int border[4] = {8, 8, 8, 8};
  ASSERT_TRUE(ArtStore::load(keyOf("kept_written"), border, back));
  EXPECT_TRUE(samePixels(made, back)) << "every level, byte for byte, and the borders";

  // A launch finding the file uses it instead of painting: plant a blue one and see it drawn.
  Pictures::add("kept_blue_source", square(0x2040e0));
  // This one came after the store opened, so it only lends its pixels to the file planted below.
  const SpriteArt& source = sdl::spriteArt("kept_blue_source");
  // Must come before the first drawing of kept_planted. Its own painter makes 0x12c034, so reading
  // 0x2040e0 afterwards shows that the file was used and the painter was not.
  ArtStore::save(keyOf("kept_planted"), source);
  EXPECT_EQ(centre(sdl::spriteArt("kept_planted")), 0x2040e0u);
}

TEST_F(ArtStoreTest, TextsAreKeptLikePicturesAndReadBackByTheNextLaunch) {
  // The base key; each later variant changes a single field of it, so two equal names would point
  // at the field that was left out.
  auto key = [](const std::string& text) {
    sdl::TextKey k;
    k.text = text;
    k.size = 30;
    k.rgb = 0x2a3a6a;
    k.wrapWidth = 300;
    return k;
  };
  // Two texts differing only in case, and one of 400 letters: longer than the 255 bytes common
  // file systems allow a name, so the kept name cannot simply be the text.
  std::vector<sdl::TextKey> keys = {key("Well done!"), key("well done!"), key(std::string(400, 'W'))};
  // The plus sign turns each captureless lambda into a plain function pointer, giving the list one
  // element type.
  for (auto change :
       {+[](sdl::TextKey& k) { k.bold = true; }, +[](sdl::TextKey& k) { k.size = 31; },
        +[](sdl::TextKey& k) { k.rgb = 0xff0000; }, +[](sdl::TextKey& k) { k.align = TextAlign::Left; },
        +[](sdl::TextKey& k) { k.wrapWidth = 200; }, +[](sdl::TextKey& k) { k.outline = 3; },
        +[](sdl::TextKey& k) { k.fitHeight = 40; }}) {
    keys.push_back(key("Well done!"));
    change(keys.back());
  }
  // Ten keys make 45 pairs, and each pair must differ: a shared name would show one text in place
  // of another.
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t j = i + 1; j < keys.size(); ++j)
      EXPECT_NE(keys[i].keptName(), keys[j].keptName()) << i << " and " << j << " are kept apart";

  // A software renderer draws into this surface in memory, so no window is needed. The surface
  // must outlive the renderer.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_TRUE(renderer);
  {
    // The caches live in inner blocks so that they are gone before the renderer that made their
    // textures is destroyed.
    sdl::TextCache off(renderer);
    off.get(keys[0]);
    EXPECT_EQ(off.keptReads(), 0u) << "nothing is kept while the store is closed";
  }
  ASSERT_TRUE(ArtStore::open(dir(), "stamp-1"));
  {
    // Each cache has its own memory, so what the second one does not have to render can only come
    // from the files the first one wrote.
    sdl::TextCache first(renderer), next(renderer);  // the next launch's, on a store the first filled
    for (const sdl::TextKey& k : keys) first.get(k);
    EXPECT_EQ(first.keptReads(), 0u);
    for (const sdl::TextKey& k : keys) {
      SCOPED_TRACE(k.keptName());
      EXPECT_TRUE(fs::exists(file(k.keptName())));
      const sdl::TextCache::Entry& made = first.get(k);
      const sdl::TextCache::Entry& back = next.get(k);
      EXPECT_EQ(back.width, made.width);
      EXPECT_EQ(back.height, made.height);
      SpriteArt kept, rendered;
      const int none[4] = {0, 0, 0, 0};
      ASSERT_TRUE(ArtStore::load(k.keptName(), none, kept));
      // Rendered afresh, past both caches, so the file is measured against the renderer and not
      // against a copy of itself.
      rendered.setFull(sdl::renderText(k));
      EXPECT_TRUE(samePixels(kept, rendered)) << "byte for byte what rendering makes";
    }
    // One read from disk for each of the ten keys, and no more.
    EXPECT_EQ(next.keptReads(), keys.size());

    // A text with a number (a timer, a score) is one value of many: rendered, never kept.
    for (const char* value : {"Moves 32", "0:45", "x 1250"}) {
      SCOPED_TRACE(value);
      EXPECT_TRUE(first.get(key(value)).texture);
      EXPECT_FALSE(fs::exists(file(key(value).keptName())));
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

TEST_F(ArtStoreTest, TheFolderStaysWithinItsBudgetTheLeastRecentlyUsedGoingFirst) {
  Pictures::add("kept_budget", square(0x40a0e0, 32));
  // Painted while the store is still closed, so that the folder holds just the files saved by hand
  // below.
  const SpriteArt& art = sdl::spriteArt("kept_budget");
  ASSERT_TRUE(ArtStore::open(dir(), "stamp-1"));
  ArtStore::save("probe", art);
  // Budgets are in bytes, so one file is measured first and the limits are given as multiples of
  // it. The same picture is saved under every key, which keeps the files equal in size.
  const std::uint64_t one = fs::file_size(file("probe"));
  fs::remove(file("probe"));
  ArtStore::close();
  // It bears the .art ending, so the name alone must not decide what the store may delete.
  testing::writeFile(file("notes"), "someone else's file");  // never removed

  // Room for three files and a half: the fourth save makes four, and dropping one is enough to fit
  // again.
  ASSERT_TRUE(ArtStore::open(dir(), "stamp-1", 3 * one + one / 2));
  const int none[4] = {0, 0, 0, 0};
  for (const char* key : {"a", "b", "c"}) ArtStore::save(key, art);
  SpriteArt back;
  // After the saves the order is a, b, c; this load moves a to the end, giving b, c, a, so saving
  // d pushes out b.
  ASSERT_TRUE(ArtStore::load("a", none, back));  // a is used again: b is now the oldest
  ArtStore::save("d", art);
  EXPECT_FALSE(fs::exists(file("b")));
  for (const char* key : {"a", "c", "d"}) EXPECT_TRUE(fs::exists(file(key))) << key;
  EXPECT_LE(ArtStore::keptBytes(), 3 * one + one / 2);

  // The next launch takes the order from the files' times, and a smaller budget trims at once.
  ArtStore::close();
  // Files saved moments apart could carry nearly equal times, so the times are set by hand from a
  // fixed moment.
  const timespec now{1'800'000'000, 0};
  auto setTime = [&](const char* key, int secondsAgo) {
    const timespec times[2] = {{now.tv_sec - secondsAgo, 0}, {now.tv_sec - secondsAgo, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file(key).c_str(), times, 0), 0);
  };
  // In memory d was the newest; on disk it now is the oldest. Its removal below shows that the
  // order was taken from the files, with room for two and a half of the three.
  setTime("d", 30);
  setTime("a", 20);
  setTime("c", 10);
  ASSERT_TRUE(ArtStore::open(dir(), "stamp-1", 2 * one + one / 2));
  EXPECT_FALSE(fs::exists(file("d")));
  EXPECT_TRUE(fs::exists(file("a")));
  EXPECT_TRUE(fs::exists(file("c")));
  EXPECT_TRUE(fs::exists(file("notes")));
  EXPECT_TRUE(ArtStore::load("a", none, back)) << "what is left reads back";
}

TEST_F(ArtStoreTest, AnOldFolderIsDroppedLeavingWhatTheStoreDidNotWrite) {
  Pictures::add("kept_old", square(0x808080, 16));
  // The first round ends with the folder itself gone, so the second also shows that the store can
  // make it anew. The flag doubles as the expected answer: the folder stays exactly when a foreign
  // file is in it.
  for (bool foreign : {false, true}) {
    SCOPED_TRACE(foreign ? "with a file of someone else's" : "only ours");
    ASSERT_TRUE(ArtStore::open(dir(), "stamp-1"));
    ArtStore::save("old", sdl::spriteArt("kept_old"));
    ArtStore::close();
    if (foreign) testing::writeFile(file("mine"), "not a picture of ours");
    dropKeptPictures(dir());
    EXPECT_FALSE(fs::exists(file("old")));
    EXPECT_FALSE(fs::exists(fs::path(dir()) / "stamp"));
    EXPECT_EQ(fs::exists(dir()), foreign);
    EXPECT_EQ(fs::exists(file("mine")), foreign);
  }
  // A linked folder is someone else's: left whole.
  fs::create_directories(temp_.path() / "elsewhere");
  // The content begins like a picture file, so it is the link, and not the content, that has to
  // spare it.
  testing::writeFile(temp_.path() / "elsewhere" / "x.art", "NVART02\nsomething");
  fs::create_directory_symlink(temp_.path() / "elsewhere", temp_.path() / "linked");
  dropKeptPictures((temp_.path() / "linked").string());
  EXPECT_TRUE(fs::exists(temp_.path() / "elsewhere" / "x.art"));
}

TEST_F(ArtStoreTest, AFileThatIsNotWholeIsPaintedAgainAndRewritten) {
  Pictures::add("kept_model", square(0xe04020, 64));
  ASSERT_TRUE(ArtStore::open(dir(), "stamp-1"));
  ArtStore::save("model", sdl::spriteArt("kept_model"));
  std::ifstream in(file("model"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Makes sure that the offsets patched below, up to 27, lie inside the file.
  ASSERT_GT(whole.size(), 100u);
  auto patched = [&](size_t at, char value) {
    std::string s = whole;
    s[at] = value;
    return s;
  };
  // The header is eight bytes of magic, four borders of four bytes from offset 8, then the width
  // from offset 24, low byte first. The picture is 64 wide: writing 0 at 24 leaves no width, 63
  // makes it one pixel too narrow, and 0x7f at 27 sets the top byte, giving 0x7f000040.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated", whole.substr(0, whole.size() - 1)},
      {"one byte too many", whole + "x"},
      {"wrong magic", patched(0, 'X')},
      {"other borders", patched(8, 3)},
      {"no width", patched(8 + 16, 0)},
      {"a side past the limit", patched(8 + 16 + 3, 0x7f)},
      {"narrower than its pixels", patched(8 + 16, 63)},
  };
  ArtStore::close();
  // A new name, because kept_model has already been drawn and would not be looked for on disk
  // again.
  Pictures::add("kept_broken", square(0xe04020, 64));
  ASSERT_TRUE(keepPicturesBetweenLaunches(dir()));
  const std::string key = keyOf("kept_broken");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The unnamed stream is closed at the end of the statement, so the bytes are on disk before
    // the load.
    std::ofstream(file(key), std::ios::binary | std::ios::trunc) << c.bytes;
    SpriteArt art;
    const int none[4] = {0, 0, 0, 0};
    EXPECT_FALSE(ArtStore::load(key, none, art));
    // A refused file must leave nothing behind in the picture, not even a first level.
    EXPECT_EQ(art.levelCount(), 0);
  }
  // Drawn from its painter, and the file is whole again for the next launch.
  const SpriteArt& drawn = sdl::spriteArt("kept_broken");
  EXPECT_EQ(centre(drawn), 0xe04020u);
  SpriteArt back;
  const int none[4] = {0, 0, 0, 0};
  ASSERT_TRUE(ArtStore::load(key, none, back));
  EXPECT_TRUE(samePixels(drawn, back));
  // A folder where the file should be is not read either.
  fs::remove(file(key));
  fs::create_directory(file(key));
  EXPECT_FALSE(ArtStore::load(key, none, back));
}

TEST_F(ArtStoreTest, APictureAddedAgainAfterTheStoreOpenedIsPaintedAndNotKept) {
  Pictures::add("kept_replaced", square(0x12c034));
  ASSERT_TRUE(keepPicturesBetweenLaunches(dir()));
  EXPECT_EQ(centre(sdl::spriteArt("kept_replaced")), 0x12c034u);
  Pictures::add("kept_replaced", square(0x2040e0));
  EXPECT_EQ(centre(sdl::spriteArt("kept_replaced")), 0x2040e0u);
  // keyOf() now uses the revision left by the second add, so this asks about the replacement and
  // not about the file of the first picture.
  EXPECT_FALSE(fs::exists(file(keyOf("kept_replaced"))));
}

TEST_F(ArtStoreTest, AnotherStampEmptiesTheFolderOfPicturesOnly) {
  Pictures::add("kept_stamped", square(0x12c034));
  ASSERT_TRUE(ArtStore::open(dir(), "program A"));
  ArtStore::save("stamped", sdl::spriteArt("kept_stamped"));
  std::ofstream(fs::path(dir()) / "stamped.art.tmp-99") << "left by a crash";
  std::ofstream(fs::path(dir()) / "notes.txt") << "not ours";

  // Reopened with the same stamp and without closing: the picture stays, but a half-written
  // temporary file goes in any case.
  ASSERT_TRUE(ArtStore::open(dir(), "program A"));
  EXPECT_TRUE(fs::exists(file("stamped"))) << "same program: kept";
  EXPECT_FALSE(fs::exists(fs::path(dir()) / "stamped.art.tmp-99"));
  // Planted again, since the reopening just removed the first one; a changed stamp has to clear it
  // too.
  std::ofstream(fs::path(dir()) / "stamped.art.tmp-99") << "left by a crash";
  ASSERT_TRUE(ArtStore::open(dir(), "program B"));
  EXPECT_FALSE(fs::exists(file("stamped")));
  EXPECT_FALSE(fs::exists(fs::path(dir()) / "stamped.art.tmp-99"));
  EXPECT_TRUE(fs::exists(fs::path(dir()) / "notes.txt"));

  EXPECT_FALSE(ArtStore::open(dir(), "")) << "a program that cannot say what it is keeps nothing";
  // The program is named by its linker build id, which changes with its code.
  EXPECT_EQ(ArtStore::currentStamp("").rfind("program build ", 0), 0u) << ArtStore::currentStamp("");
}

// Log lines the store wrote while `body` ran.
template <typename Body>
std::vector<std::string> loggedBy(Body body) {
  // Recording is cleared before the body runs so that earlier lines are not counted. Both switches
  // are put back to off, not to what they were before; an ASSERT inside the body leaves only the
  // body, so they are still reset.
  Log::setQuiet(true);
  PlatformEvents::setRecording(true);
  PlatformEvents::clear();
  body();
  std::vector<std::string> lines;
  for (const auto& e : PlatformEvents::take())
    if (e["type"] == "log") lines.push_back(e["text"].get<std::string>());
  PlatformEvents::setRecording(false);
  Log::setQuiet(false);
  return lines;
}

TEST_F(ArtStoreTest, ANamedPipeInPlaceOfAKeptFileIsMadeAgainWithoutWaiting) {
  Pictures::add("kept_piped", square(0x12c034));
  fs::create_directories(dir());
  // Opening a pipe to read waits until someone writes to it, so a store that opened these without
  // looking would hang at launch.
  ASSERT_EQ(mkfifo((fs::path(dir()) / "stamp").c_str(), 0600), 0);
  const std::string key = keyOf("kept_piped");
  ASSERT_EQ(mkfifo(file(key).c_str(), 0600), 0);
  // And where this process writes the picture before renaming it into place.
  const std::string temporary = file(key).string() + kReplacingSuffix + std::to_string(getpid());
  // The name has to match the store's temporary name to the letter, this process's id included, or
  // the pipe would stand in nobody's way.
  ASSERT_EQ(mkfifo(temporary.c_str(), 0600), 0);
  std::vector<std::string> lines = loggedBy([&] {
    ASSERT_TRUE(keepPicturesBetweenLaunches(dir()));
    EXPECT_EQ(centre(sdl::spriteArt("kept_piped")), 0x12c034u);
  });
  ASSERT_EQ(lines.size(), 2u) << "one line for the stamp, one for the picture";
  for (const std::string& line : lines) EXPECT_NE(line.find("not a regular file"), std::string::npos) << line;
  EXPECT_TRUE(fs::is_regular_file(fs::path(dir()) / "stamp"));
  SpriteArt back;
  const int none[4] = {0, 0, 0, 0};
  EXPECT_TRUE(ArtStore::load(key, none, back)) << "written in the pipe's place";
}

TEST_F(ArtStoreTest, EmptyingNeverReachesFilesTheStoreDidNotWrite) {
  Pictures::add("kept_own", square(0x12c034));
  ASSERT_TRUE(ArtStore::open(dir(), "program A"));
  ArtStore::save("own", sdl::spriteArt("kept_own"));
  const fs::path photos = temp_.path() / "photos";
  fs::create_directories(photos);
  std::ofstream(photos / "holiday.art") << "a drawing of the user's";
  // The right ending with the wrong content: it must be told apart by what is inside.
  std::ofstream(fs::path(dir()) / "named-like-ours.art") << "not written by the store";
  fs::create_symlink(photos / "holiday.art", fs::path(dir()) / "linked.art");
  ASSERT_TRUE(ArtStore::open(dir(), "program B"));
  EXPECT_FALSE(fs::exists(file("own")));
  EXPECT_TRUE(fs::exists(fs::path(dir()) / "named-like-ours.art"));
  // is_symlink looks at the link itself, where exists() would follow it to the photo.
  EXPECT_TRUE(fs::is_symlink(fs::path(dir()) / "linked.art"));
  EXPECT_TRUE(fs::exists(photos / "holiday.art"));

  // A linked folder is not used at all: emptying it would empty what it points at, even a
  // picture the store once wrote there.
  ASSERT_TRUE(ArtStore::open(photos.string(), "program A"));
  // A genuine picture of the store's inside the target folder, so checking content would not
  // protect it; only refusing the link does.
  ArtStore::save("own", sdl::spriteArt("kept_own"));
  const fs::path linked = temp_.path() / "linked-pictures";
  fs::create_directory_symlink(photos, linked);
  // A third stamp is used so that opening the folder would call for emptying it.
  std::vector<std::string> lines =
      loggedBy([&] { EXPECT_FALSE(ArtStore::open(linked.string(), "program C")); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("symbolic link"), std::string::npos) << lines[0];
  EXPECT_TRUE(fs::exists(photos / "own.art")) << "a picture in the linked folder is left too";
  EXPECT_TRUE(fs::exists(photos / "holiday.art"));
}

TEST_F(ArtStoreTest, AFolderThatCannotBeMadeLeavesTheStoreOff) {
  // A plain file stands where a parent folder is needed, so creation fails whatever rights the
  // test runs with.
  std::ofstream(temp_.path() / "file") << "x";
  EXPECT_FALSE(keepPicturesBetweenLaunches((temp_.path() / "file" / "pictures").string()));
  EXPECT_FALSE(ArtStore::isOpen());
  Pictures::add("kept_nowhere", square(0x12c034));
  EXPECT_EQ(centre(sdl::spriteArt("kept_nowhere")), 0x12c034u);
}

}  // namespace
}  // namespace nv
