// The browser's new tabs, share sheet and clipboard for BrowserSystem.cpp.
mergeInto(LibraryManager.library, {
  // A new tab; 0 when the browser blocked it. The link's page cannot reach back into the game.
  nomvia_open_tab: function (url) {
    const opened = window.open(UTF8ToString(url), "_blank");
    if (!opened) return 0;
    opened.opener = null;
    return 1;
  },

  // The system's share sheet, where the browser has one (phones, tablets).
  nomvia_share_sheet: function (text) {
    const shared = { text: UTF8ToString(text) };
    if (!navigator.share || (navigator.canShare && !navigator.canShare(shared))) return 0;
    navigator.share(shared).catch(function (error) {
      // Cancelled by the person is fine; refused by the browser: the clipboard still gets it.
      if (error.name !== "AbortError" && navigator.clipboard) navigator.clipboard.writeText(shared.text).catch(function () {});
    });
    return 1;
  },

  nomvia_copy_text: function (text) {
    const value = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(value).catch(function (error) {
        console.log("nomvia: the clipboard refused the text: " + error);
      });
      return 1;
    }
    const area = document.createElement("textarea");
    area.value = value;
    document.body.appendChild(area);
    area.select();
    let copied = false;
    try {
      copied = document.execCommand("copy");
    } catch (e) {
    }
    area.remove();
    return copied ? 1 : 0;
  },
});
