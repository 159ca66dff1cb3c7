// The page's side of BrowserLoop.cpp.
mergeInto(LibraryManager.library, {
  // Registered after the window's own listener, so its event is already queued when this runs.
  nomvia_watch_visibility: function () {
    document.addEventListener("visibilitychange", function () {
      Module._nomvia_page_shown_or_hidden();
    });
  },

  // Registered after SDL's own listeners, so the tap is already queued for the frame.
  nomvia_watch_taps: function () {
    for (const type of ["touchend", "mouseup"])
      document.addEventListener(type, function () { Module._nomvia_tap_frame(); });
  },

  // navigator.languages (or navigator.language), one a line, in memory the program frees.
  nomvia_languages__deps: ["$stringToNewUTF8"],
  nomvia_languages: function () {
    const list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                    : [navigator.language || ""];
    return stringToNewUTF8(Array.prototype.join.call(list, "\n"));
  },

  // The game's first picture is on screen: the page takes its loading cover away (index.html).
  nomvia_first_frame: function () {
    if (Module.onFirstFrame) Module.onFirstFrame();
  },

  // The language the game now shows ("de", "pt_BR"), for the page's lang.
  nomvia_show_language: function (code) {
    if (Module.onLanguage) Module.onLanguage(UTF8ToString(code));
  },

  // The page shows what comes after the game (index.html).
  nomvia_game_ended: function () {
    if (Module.onGameEnded) Module.onGameEnded();
  },
});
