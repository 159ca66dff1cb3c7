#pragma once
#include <nlohmann/json.hpp>
#include <vector>

namespace nv {

// Everything the game did towards the platform (scene loads, toasts, URLs, intents, ad calls,
// banners, sounds, log lines), kept for the automation `events` command.
class PlatformEvents {
 public:
  static void record(nlohmann::json event);  // event must carry "type"
  static std::vector<nlohmann::json> take();  // the events since the last take
  static const std::vector<nlohmann::json>& pending();
  static void clear();
};

}  // namespace nv
