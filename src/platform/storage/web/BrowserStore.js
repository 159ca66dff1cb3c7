// localStorage for BrowserStore.cpp: every setting an item "nomvia/KEY".
mergeInto(LibraryManager.library, {
  nomvia_storage_available: function () {
    try {
      const probe = "nomvia/.probe";
      localStorage.setItem(probe, "1");
      localStorage.removeItem(probe);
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
    }
    return 1;
  },

  nomvia_storage_revision: function () {
    return Module.nomviaStorageRevision | 0;
  },

  // Every item of ours as one JSON object of raw strings, in memory the caller frees.
  nomvia_storage_read_all__deps: ["malloc"],
  nomvia_storage_read_all: function () {
    const items = {};
    try {
      for (let i = 0; i < localStorage.length; i++) {
        const key = localStorage.key(i);
        if (key !== null && key.startsWith("nomvia/")) items[key.substring(7)] = localStorage.getItem(key);
      }
    } catch (e) {
    }
    const text = JSON.stringify(items);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },

  nomvia_storage_write: function (key, value) {
    try {
      localStorage.setItem("nomvia/" + UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  nomvia_storage_remove: function (key) {
    try {
      localStorage.removeItem("nomvia/" + UTF8ToString(key));
    } catch (e) {
    }
  },
});
