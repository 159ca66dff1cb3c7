#include <string>

#include "platform/audio/Speech.h"
#include "platform/text/Translation.h"

// In BrowserSpeech.js.
extern "C" int nomvia_speak(const char* text, const char* language, float volume);

namespace nv {

// The browser's own speech synthesis speaks the prompts; nothing is made into samples.
bool Speech::speaksItself() { return true; }

bool Speech::speakAloud(const std::string& text, float volume) {
  // The line is already in the language shown; a voice of another would read it wrongly.
  return nomvia_speak(text.c_str(), Translation::current().c_str(), volume) == 1;
}

}  // namespace nv
