/*
 * Keeps JSON events in one process-wide vector that is filled while a flag is on and emptied by
 * taking, clearing or switching the flag off.
 */
#include "platform/core/Events.h"

#include <utility>

namespace nv {

namespace {
// Bounded so a long script that never reads them does not grow without end.
constexpr size_t kMaxKept = 10000;
std::vector<nlohmann::json>& store() {
  static std::vector<nlohmann::json> events;
  return events;
}
bool& recordingFlag() {
  static bool on = false;
  return on;
}
}  // namespace

void PlatformEvents::setRecording(bool on) {
  recordingFlag() = on;
  if (!on) store().clear();
}

bool PlatformEvents::recording() { return recordingFlag(); }

void PlatformEvents::record(nlohmann::json event) {
  if (!recordingFlag()) return;
  auto& s = store();
  // At 10000 kept events the oldest 5000 go in one erase, so the shifting cost is paid once per
  // 5000 records and not on every one.
  if (s.size() >= kMaxKept) s.erase(s.begin(), s.begin() + kMaxKept / 2);
  s.push_back(std::move(event));
}

std::vector<nlohmann::json> PlatformEvents::take() { return std::exchange(store(), {}); }
const std::vector<nlohmann::json>& PlatformEvents::pending() { return store(); }
void PlatformEvents::clear() { store().clear(); }

}  // namespace nv
