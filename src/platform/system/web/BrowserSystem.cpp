#include <string>
#include <vector>

#include "platform/system/System.h"

// In BrowserSystem.js.
extern "C" {
int nomvia_open_tab(const char* url);
int nomvia_share_sheet(const char* text);
int nomvia_copy_text(const char* text);
}

namespace nv::detail {

bool openSystemUrl(const std::string& url) { return nomvia_open_tab(url.c_str()) == 1; }

// A blocked tab is known at once; nothing fails later.
std::vector<std::string> failedSystemUrls() { return {}; }

bool writeSystemClipboard(const std::string& text) { return nomvia_copy_text(text.c_str()) == 1; }

bool openShareSheet(const std::string& text) { return nomvia_share_sheet(text.c_str()) == 1; }

}  // namespace nv::detail
