#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace nv {

// A regular, non-empty file of at most `limit` bytes, read whole; false otherwise, with `whyNot`
// (when given) saying why, or left empty when there is no such file. Never waits: a named pipe or
// a device in the file's place is refused, not opened for reading.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out,
                   std::size_t limit = std::numeric_limits<std::size_t>::max(),
                   std::string* whyNot = nullptr);

// The same into a buffer that is not cleared first: for a large file read only to be copied on.
struct FileBytes {
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;
};
bool readWholeFile(const std::string& path, FileBytes& out,
                   std::size_t limit = std::numeric_limits<std::size_t>::max(),
                   std::string* whyNot = nullptr);

// Written beside `path` and renamed over it, so a reader (another running game, the next launch
// after a crash) sees the old file or the new one, never half of one.
bool writeFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes);

// writeFileReplacing() writes `path` first as `path` + this + the process id.
constexpr const char* kReplacingSuffix = ".tmp-";

}  // namespace nv
