#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/android/desktop/DesktopBridge.h"

// clang-format off
// A new tab; null when the browser blocked it. The game cannot be reached back from the link.
EM_JS(int, nomvia_open_tab, (const char* url), {
  const opened = window.open(UTF8ToString(url), "_blank");
  if (!opened) return 0;
  opened.opener = null;
  return 1;
});

// The system's share sheet, where the browser has one (phones, tablets).
EM_JS(int, nomvia_share_sheet, (const char* text), {
  const shared = { text: UTF8ToString(text) };
  if (!navigator.share || (navigator.canShare && !navigator.canShare(shared))) return 0;
  navigator.share(shared).catch((error) => {
    // Cancelled by the person is fine; refused by the browser: the clipboard still gets it.
    if (error.name !== "AbortError" && navigator.clipboard) navigator.clipboard.writeText(shared.text).catch(() => {});
  });
  return 1;
});

EM_JS(int, nomvia_copy_text, (const char* text), {
  const value = UTF8ToString(text);
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(value).catch((error) => console.log("nomvia: the clipboard refused the text: " + error));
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
});
// clang-format on

namespace nv::detail {

bool openSystemUrl(const std::string& url) { return nomvia_open_tab(url.c_str()) == 1; }

// A blocked tab is known at once; nothing fails later.
std::vector<std::string> failedSystemUrls() { return {}; }

bool writeSystemClipboard(const std::string& text) { return nomvia_copy_text(text.c_str()) == 1; }

bool openShareSheet(const std::string& text) { return nomvia_share_sheet(text.c_str()) == 1; }

}  // namespace nv::detail
