// The page's side of BrowserLoop.cpp.
mergeInto(LibraryManager.library, {
  // Registered after the window's own listener, so its event is already queued when this runs.
  nomvia_watch_visibility: function () {
    document.addEventListener("visibilitychange", function () {
      Module._nomvia_page_shown_or_hidden();
    });
  },

  // The page shows what comes after the game (index.html).
  nomvia_game_ended: function () {
    if (Module.onGameEnded) Module.onGameEnded();
  },
});
