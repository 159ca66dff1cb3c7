#pragma once
#include <initializer_list>
#include <string>

namespace nv::sdl {

// A shared library opened when it is first needed rather than by the loader at start-up, so a
// start does not pay for the sound and picture-file libraries (and everything they pull in)
// before its first picture.
struct LibraryFunction {
  const char* name;
  void** slot;
};

// Opens the first of `files` that loads and fills every slot. False, with the reason in `why`,
// when none loads or a function is missing; no slot is left filled then.
bool loadLibrary(std::initializer_list<const char*> files, std::initializer_list<LibraryFunction> functions,
                 std::string& why);

// A table of a library's functions, filled by `open` the first time it is asked for.
template <class Table>
class OpenedOnFirstUse {
 public:
  using Open = bool (*)(Table& table, std::string& why);
  explicit OpenedOnFirstUse(Open open) : open_(open) {}
  // Null when the library could not be opened; why() says why.
  const Table* get() {
    if (!tried_) {
      tried_ = true;
      loaded_ = open_(table_, why_);
    }
    return loaded_ ? &table_ : nullptr;
  }
  const std::string& why() const { return why_; }

 private:
  Open open_;
  Table table_;
  std::string why_;
  bool tried_ = false, loaded_ = false;
};

}  // namespace nv::sdl
