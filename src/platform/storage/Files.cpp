#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace nv {

namespace {

// `bufferFor(size)` gives the place to read the file's `size` bytes into.
template <typename BufferFor>
bool readWhole(const std::string& path, std::size_t limit, std::string* whyNot, BufferFor bufferFor) {
  auto fail = [&](const std::string& why) {
    if (whyNot) *whyNot = why;
    return false;
  };
  if (whyNot) whyNot->clear();
  struct stat st {};
  // Checked before opening too: opening a device may do something by itself.
  if (::stat(path.c_str(), &st) != 0) return fail(errno == ENOENT ? "" : std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
  // Without O_NONBLOCK a named pipe in the file's place would wait for a writer for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(errno == ENOENT ? "" : std::strerror(errno));
  std::string why;
  if (fstat(fd, &st) != 0) why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode)) why = "it is not a regular file";
  else if (st.st_size == 0) why = "it is empty";
  else if (static_cast<unsigned long long>(st.st_size) > limit)
    why = "it is larger than " + std::to_string(limit) + " bytes";
  if (why.empty()) {
    const auto size = static_cast<std::size_t>(st.st_size);
    std::uint8_t* data = bufferFor(size);
    std::size_t got = 0;
    while (got < size) {
      ssize_t n = ::read(fd, data + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        why = n < 0 ? std::strerror(errno) : "it shrank while it was read";
        break;
      }
      got += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return why.empty() || fail(why);
}

}  // namespace

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t limit,
                   std::string* whyNot) {
  return readWhole(path, limit, whyNot, [&out](std::size_t size) {
    out.resize(size);
    return out.data();
  });
}

bool readWholeFile(const std::string& path, FileBytes& out, std::size_t limit, std::string* whyNot) {
  return readWhole(path, limit, whyNot, [&out](std::size_t size) {
    out.data.reset(new std::uint8_t[size]);
    out.size = size;
    return out.data.get();
  });
}

bool writeFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string temp = path + kReplacingSuffix + std::to_string(static_cast<long>(getpid()));
  // Made afresh: whatever holds the name (a pipe would block, a link would lead elsewhere) goes.
  ::unlink(temp.c_str());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  std::FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (!f) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace nv
