// localStorage for BrowserStore.cpp: every setting an item "nomvia/KEY".
mergeInto(LibraryManager.library, {
  // Whether the page may read localStorage at all. A full storage (a write refused for its
  // quota) still holds the progress: the store reads it and keeps trying its writes.
  nomvia_storage_available: function () {
    try {
      if (!window.localStorage) return 0;
      void localStorage.length;
    } catch (e) {
      return 0;
    }
    // Another tab's writes bump the revision; the store reads everything again when it moved.
    if (!Module.nomviaStorageWatched) {
      Module.nomviaStorageWatched = true;
      Module.nomviaStorageRevision = 0;
      addEventListener("storage", function (event) {
        if (event.key === null || event.key.startsWith("nomvia/")) Module.nomviaStorageRevision++;
      });
      addEventListener("pointerup", function () { Module.nomviaTouched = true; }, { once: true, capture: true });
    }
    return 1;
  },

  nomvia_storage_revision: function () {
    return Module.nomviaStorageRevision | 0;
  },

  // Every item of ours, read one by one, as JSON {"items": {KEY: raw string}, "bad": [KEY]} in
  // memory the caller frees; 0 when the storage cannot be read just now. An item that is not
  // valid text (a lone UTF-16 surrogate, which has no UTF-8 form) is named in "bad", with such a
  // character in its name shown as \uXXXX, and the rest is read.
  nomvia_storage_read_all__deps: ["malloc"],
  nomvia_storage_read_all: function () {
    function wellFormed(text) {
      for (let i = 0; i < text.length; i++) {
        const c = text.charCodeAt(i);
        if (c >= 0xdc00 && c <= 0xdfff) return false;
        if (c >= 0xd800 && c <= 0xdbff) {
          const next = text.charCodeAt(i + 1);
          if (!(next >= 0xdc00 && next <= 0xdfff)) return false;
          i++;
        }
      }
      return true;
    }
    function shown(text) {
      let out = "";
      for (let i = 0; i < text.length; i++) {
        const c = text.charCodeAt(i);
        const pair = c >= 0xd800 && c <= 0xdbff && text.charCodeAt(i + 1) >= 0xdc00 && text.charCodeAt(i + 1) <= 0xdfff;
        if (pair) out += text.substr(i++, 2);
        else if (c >= 0xd800 && c <= 0xdfff) out += "\\u" + c.toString(16).toUpperCase();
        else out += text[i];
      }
      return out;
    }
    const items = {};
    const bad = [];
    let count;
    try {
      count = localStorage.length;
    } catch (e) {
      return 0;
    }
    for (let i = 0; i < count; i++) {
      let key;
      let value;
      try {
        key = localStorage.key(i);
      } catch (e) {
        continue;
      }
      if (key === null || !key.startsWith("nomvia/")) continue;
      const name = key.substring(7);
      try {
        value = localStorage.getItem(key);
      } catch (e) {
        bad.push(shown(name));
        continue;
      }
      if (value === null) continue;  // removed meanwhile
      if (wellFormed(name) && wellFormed(value)) items[name] = value;
      else bad.push(shown(name));
    }
    const text = JSON.stringify({ items: items, bad: bad });
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },

  nomvia_storage_write: function (key, value) {
    try {
      localStorage.setItem("nomvia/" + UTF8ToString(key), UTF8ToString(value));
    } catch (e) {
      return 0;
    }
    // Once the child has played and something is kept, the browser is asked (once) to keep the
    // storage for good: Safari otherwise clears a site's storage after 7 days without a visit.
    if (Module.nomviaTouched && !Module.nomviaPersistAsked && navigator.storage && navigator.storage.persist) {
      Module.nomviaPersistAsked = true;
      navigator.storage.persisted()
        .then(function (already) { return already || navigator.storage.persist(); })
        .catch(function () {});
    }
    return 1;
  },

  nomvia_storage_remove: function (key) {
    try {
      localStorage.removeItem("nomvia/" + UTF8ToString(key));
    } catch (e) {
    }
  },
});
