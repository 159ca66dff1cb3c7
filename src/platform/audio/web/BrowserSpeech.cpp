#include <string>

#include "platform/audio/Speech.h"

// In BrowserSpeech.js.
extern "C" int nomvia_speak(const char* text, float volume);

namespace nv {

// The browser's own speech synthesis speaks the prompts; nothing is made into samples.
bool Speech::speaksItself() { return true; }

bool Speech::speakAloud(const std::string& text, float volume) {
  return nomvia_speak(text.c_str(), volume) == 1;
}

}  // namespace nv
