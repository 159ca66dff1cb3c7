// The browser's speech synthesis for BrowserSpeech.cpp.
mergeInto(LibraryManager.library, {
  // 0 where the browser has no voice. A new line cuts off the one still being spoken.
  nomvia_speak: function (text, volume) {
    if (!window.speechSynthesis || !window.SpeechSynthesisUtterance) return 0;
    const voices = speechSynthesis.getVoices();
    if (voices.length === 0) return 0;
    const line = new SpeechSynthesisUtterance(UTF8ToString(text));
    line.voice = voices.find(function (v) { return v.lang.startsWith("en"); }) || null;
    line.lang = "en-US";
    line.volume = volume;
    line.rate = 0.9;
    line.pitch = 1.3;
    speechSynthesis.cancel();
    speechSynthesis.speak(line);
    return 1;
  },
});
