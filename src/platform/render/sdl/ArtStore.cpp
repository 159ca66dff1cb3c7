#include "platform/render/sdl/ArtStore.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <elf.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/sdl/Sprites.h"
#include "platform/storage/Files.h"

namespace nv::sdl {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'N', 'V', 'A', 'R', 'T', '0', '2', '\n'};
constexpr Uint32 kMaxSide = 8192;
const char* const kStampFile = "stamp";
const char* const kSuffix = ".art";

// A kept file, in the order of last use.
struct KeptFile {
  std::uint64_t bytes = 0;
  std::list<std::string>::iterator age;
};

struct State {
  bool open = false;
  std::string dir;
  std::uint64_t budget = 0;
  std::uint64_t bytes = 0;
  std::map<std::string, KeptFile> files;  // by path
  std::list<std::string> ages;            // least recently used first
};

State& state() {
  static State s;
  return s;
}

// Names are plain lower-case words; anything else is written as %XX so a name is never a path.
std::string fileOf(const std::string& key) {
  std::string out;
  for (unsigned char c : key) {
    bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return state().dir + "/" + out + kSuffix;
}

void put32(std::vector<Uint8>& out, Uint32 v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<Uint8>(v >> (8 * i)));
}

struct Reader {
  const FileBytes& bytes;
  size_t at = 0;
  bool take(void* dst, size_t n) {
    if (bytes.size - at < n) return false;
    std::memcpy(dst, bytes.data.get() + at, n);
    at += n;
    return true;
  }
  bool get32(Uint32& v) {
    Uint8 b[4];
    if (!take(b, 4)) return false;
    v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<Uint32>(b[3]) << 24);
    return true;
  }
};

bool isPictureName(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, kSuffix) == 0;
}

// Whether the regular file at `path` (never followed through a link) starts as this store's
// pictures do; a file of the same name that this store did not write is left alone.
bool startsAsOurs(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  char head[sizeof kMagic] = {};
  bool ours = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::read(fd, head, sizeof head) == sizeof head &&
              std::memcmp(head, kMagic, sizeof kMagic) == 0;
  ::close(fd);
  return ours;
}

// Only what this store writes is removed: its pictures (all of them, or none) and the temporary
// files a crash left behind. A link is never followed, nor anything in the folder removed that
// this store did not write.
void tidyFolder(const std::string& dir, bool pictures) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    bool temporary = name.find(std::string(kSuffix) + kReplacingSuffix) != std::string::npos;
    bool picture = isPictureName(name);
    if (!temporary && !(pictures && picture)) continue;
    // A temporary file is named by this store alone, and may be cut before its first bytes.
    bool regular = entry.is_regular_file(ec) && !entry.is_symlink(ec);
    if (regular && (temporary || startsAsOurs(entry.path().string()))) fs::remove(entry.path(), ec);
  }
}

// The kept file of a picture or the stamp is something else than a file (a named pipe, a folder):
// it is made again, once said.
void sayNotAFile(const std::string& path, const std::string& why) {
  if (!why.empty())
    Log::once("art-store-odd " + path,
              "the picture cache's " + path + " cannot be read (" + why + "); it is made again");
}

void forget(const std::string& path) {
  State& st = state();
  auto it = st.files.find(path);
  if (it == st.files.end()) return;
  st.bytes -= it->second.bytes;
  st.ages.erase(it->second.age);
  st.files.erase(it);
}

// `path` was just read or written: it is the most recently used.
void used(const std::string& path, std::uint64_t bytes) {
  State& st = state();
  forget(path);
  st.ages.push_back(path);
  st.files[path] = KeptFile{bytes, std::prev(st.ages.end())};
  st.bytes += bytes;
}

// The least recently used go until the folder is within its budget (only files this store
// wrote; one it cannot remove is no longer counted).
void keepWithinBudget() {
  State& st = state();
  std::error_code ec;
  while (st.bytes > st.budget && !st.ages.empty()) {
    std::string oldest = st.ages.front();
    if (startsAsOurs(oldest)) fs::remove(oldest, ec);
    forget(oldest);
  }
}

// Every picture in the folder, oldest first by the time it was last used.
void indexFolder(const std::string& dir) {
  struct Found {
    std::string path;
    std::uint64_t bytes;
    timespec time;
  };
  std::vector<Found> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (!isPictureName(name)) continue;
    struct stat st {};
    std::string path = entry.path().string();
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    found.push_back({path, static_cast<std::uint64_t>(st.st_size), st.st_mtim});
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.time.tv_sec != b.time.tv_sec ? a.time.tv_sec < b.time.tv_sec : a.time.tv_nsec < b.time.tv_nsec;
  });
  for (const Found& f : found) used(f.path, f.bytes);
}

#if defined(__linux__)
// The linker's build id of the program itself (the first object the loader lists): it changes
// with every change to the code, and it is the game's own even when a tool such as valgrind is the
// process's executable.
int readBuildId(dl_phdr_info* info, size_t, void* out) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_NOTE) continue;
    const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
    size_t left = header.p_memsz;
    while (left >= sizeof(ElfW(Nhdr))) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
      size_t name = (note->n_namesz + 3u) & ~size_t{3}, desc = (note->n_descsz + 3u) & ~size_t{3};
      size_t whole = sizeof(ElfW(Nhdr)) + name + desc;
      if (whole > left) break;
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
          std::memcmp(at + sizeof(ElfW(Nhdr)), "GNU", 4) == 0) {
        auto* id = static_cast<std::string*>(out);
        const auto* bytes = reinterpret_cast<const unsigned char*>(at + sizeof(ElfW(Nhdr)) + name);
        for (size_t k = 0; k < note->n_descsz; ++k) {
          char hex[3];
          std::snprintf(hex, sizeof hex, "%02x", bytes[k]);
          *id += hex;
        }
        return 1;
      }
      at += whole;
      left -= whole;
    }
  }
  return 1;  // only the program, not the libraries after it
}
#endif

std::string programIdentity() {
  std::string id;
#if defined(__linux__)
  dl_iterate_phdr(readBuildId, &id);
#endif
  return id.empty() ? "" : "build " + id;
}

std::string fileIdentity(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return "none";
  return std::to_string(static_cast<long long>(st.st_size)) + "@" +
         std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + "." +
         std::to_string(static_cast<long long>(st.st_mtim.tv_nsec));
}

}  // namespace

bool ArtStore::open(const std::string& dir, const std::string& stamp, std::uint64_t byteBudget) {
  close();
  if (stamp.empty()) return false;
  std::error_code ec;
  // Emptying a linked folder would remove what the link points at: someone else's files.
  if (fs::is_symlink(dir, ec)) {
    Log::write("pictures are not kept between launches: " + dir + " is a symbolic link");
    return false;
  }
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(fs::symlink_status(dir, ec))) {
    Log::write("pictures are not kept between launches: cannot make " + dir);
    return false;
  }
  state().dir = dir;
  std::string stampPath = dir + "/" + kStampFile;
  std::vector<Uint8> old;
  std::string why;
  bool same = readWholeFile(stampPath, old, 4096, &why) && std::string(old.begin(), old.end()) == stamp;
  sayNotAFile(stampPath, why);
  tidyFolder(dir, !same);
  if (!same) {
    if (!writeFileReplacing(stampPath, std::vector<Uint8>(stamp.begin(), stamp.end()))) {
      Log::write("pictures are not kept between launches: cannot write in " + dir);
      state().dir.clear();
      return false;
    }
  }
  state().budget = byteBudget;
  indexFolder(dir);
  keepWithinBudget();
  state().open = true;
  return true;
}

void ArtStore::close() { state() = State{}; }

std::uint64_t ArtStore::keptBytes() { return state().bytes; }

void ArtStore::dropFolder(const std::string& dir) {
  std::error_code ec;
  if (fs::is_symlink(dir, ec) || !fs::is_directory(fs::symlink_status(dir, ec))) return;
  tidyFolder(dir, true);
  std::string stampPath = dir + "/" + kStampFile;
  struct stat st {};
  if (lstat(stampPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 4096)
    fs::remove(stampPath, ec);
  fs::remove(dir, ec);  // only when empty
}

bool ArtStore::isOpen() { return state().open; }

bool ArtStore::load(const std::string& key, const int border[4], SpriteArt& art) {
  if (!state().open) return false;
  FileBytes bytes;
  std::string why;
  const std::string path = fileOf(key);
  if (!readWholeFile(path, bytes, size_t{kMaxSide} * kMaxSide * 4 + 64, &why)) {
    sayNotAFile(path, why);
    return false;
  }
  Reader in{bytes};
  char magic[sizeof kMagic];
  if (!in.take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return false;
  for (int i = 0; i < 4; ++i) {
    Uint32 b = 0;
    if (!in.get32(b) || static_cast<int>(b) != border[i]) return false;
  }
  Uint32 w = 0, h = 0;
  if (!in.get32(w) || !in.get32(h) || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
  if (bytes.size - in.at != size_t{w} * h * 4) return false;
  SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
  if (!full) return false;
  for (Uint32 y = 0; y < h; ++y) in.take(static_cast<Uint8*>(full->pixels) + y * full->pitch, size_t{w} * 4);
  art.setFull(full);
  for (int i = 0; i < 4; ++i) art.border[i] = border[i];
  // The file's time says when it was last used, for the next launch's order.
  utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
  used(path, bytes.size);
  return true;
}

void ArtStore::save(const std::string& key, const SpriteArt& art) {
  const SDL_Surface* full = art.levelCount() > 0 ? art.level(0) : nullptr;
  if (!state().open || !full || full->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  std::vector<Uint8> out(kMagic, kMagic + sizeof kMagic);
  out.reserve(out.size() + 24 + static_cast<size_t>(full->w) * full->h * 4);
  for (int b : art.border) put32(out, static_cast<Uint32>(b));
  put32(out, static_cast<Uint32>(full->w));
  put32(out, static_cast<Uint32>(full->h));
  for (int y = 0; y < full->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(full->pixels) + y * full->pitch;
    out.insert(out.end(), row, row + static_cast<size_t>(full->w) * 4);
  }
  const std::string path = fileOf(key);
  if (!writeFileReplacing(path, out)) {
    Log::once("art-store-write", "pictures are not kept between launches: cannot write in " + state().dir);
    return;
  }
  used(path, out.size());
  keepWithinBudget();
}

std::string ArtStore::currentStamp(const std::string& emojiFontPath,
                                   const std::vector<std::string>& textFontPaths) {
  // Without knowing which program this is, a kept picture could be another build's.
  std::string program = programIdentity();
  if (program.empty()) program = fileIdentity("/proc/self/exe");
  if (program == "none") return "";
  std::string texts;
  for (const std::string& path : textFontPaths) texts += "text " + path + " " + fileIdentity(path) + "\n";
  const SDL_version* ttf = TTF_Linked_Version();
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  return "program " + program + "\nemoji " + emojiFontPath + " " + fileIdentity(emojiFontPath) + "\nsdl " +
         std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." + std::to_string(sdl.patch) +
         " ttf " + std::to_string(ttf->major) + "." + std::to_string(ttf->minor) + "." +
         std::to_string(ttf->patch) + "\n" + texts;
}

}  // namespace nv::sdl
