#pragma once
#include <nlohmann/json.hpp>
#include <vector>

namespace nv {

// Everything the game did towards the platform (scene loads, toasts, URLs, intents, ad calls,
// banners, sounds, log lines), kept for the automation `events` command. Nothing is kept unless
// something reads them: a script driver or a test turns recording on.
class PlatformEvents {
 public:
  static void setRecording(bool on);
  static bool recording();
  static void record(nlohmann::json event);   // event must carry "type"; dropped when not recording
  static std::vector<nlohmann::json> take();  // the events since the last take
  static const std::vector<nlohmann::json>& pending();
  static void clear();
};

}  // namespace nv
