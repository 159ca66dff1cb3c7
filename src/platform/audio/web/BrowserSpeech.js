// The browser's speech synthesis for BrowserSpeech.cpp.
mergeInto(LibraryManager.library, {
  // 0 where the browser has no voice for `language` ("de", "pt_BR"). A new line cuts off the one
  // still being spoken.
  nomvia_speak: function (text, language, volume) {
    if (!window.speechSynthesis || !window.SpeechSynthesisUtterance) return 0;
    const want = UTF8ToString(language).toLowerCase().replace("_", "-");
    const voice = speechSynthesis.getVoices().find(function (v) {
      return v.lang.toLowerCase().replace("_", "-").startsWith(want);
    });
    if (!voice) return 0;
    const line = new SpeechSynthesisUtterance(UTF8ToString(text));
    line.voice = voice;
    line.lang = voice.lang;
    line.volume = volume;
    line.rate = 0.9;
    line.pitch = 1.3;
    speechSynthesis.cancel();
    speechSynthesis.speak(line);
    return 1;
  },
});
