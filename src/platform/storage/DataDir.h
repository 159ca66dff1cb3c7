#pragma once
#include <memory>
#include <string>

#include "platform/storage/Prefs.h"

namespace nv {

// The settings file inside a data directory.
constexpr const char* kSettingsFileName = "settings.sqlite";

// $XDG_DATA_HOME/nomvia when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/nomvia
// (HOME from the user database when unset or relative); empty when no home is known.
std::string defaultDataDir();

// Where the game keeps what it can make again (pictures, spoken prompts): $XDG_CACHE_HOME/nomvia
// when XDG_CACHE_HOME is an absolute path, else $HOME/.cache/nomvia; empty when no home is known.
std::string defaultCacheDir();

// The store to install for `dir`, creating the directory with its parents. Never fails: when the
// settings file is damaged it is moved aside next to itself (kept, never overwritten) and a fresh
// one is started; when the directory or the file cannot be used (a lock held on, a full disk, no
// write access) the game runs on a WaitingStore holding whatever could still be read, which keeps
// trying and saves the session once the file can be used. Each fallback writes exactly one log line.
// At launch a lock held by another process is waited for up to `lockWaitMs`.
std::unique_ptr<SettingsStore> openStore(const std::string& dir, int lockWaitMs = 5000);

}  // namespace nv
