#pragma once
#include <string>
#include <vector>

namespace nv {

// What the game asks of the system it runs on. The phone's own services are reached through the
// Android bridge (android/Android.h); on the desktop and in the browser the bridge's stand-in
// (desktop/DesktopBridge.h) plays them, and leaves the game through the seams below.

// Opens a link in the browser or store. Only https links open; anything else is refused with a log
// line. Recorded as a `url` platform event. When nothing can open it: a log line and a toast.
void openUrl(const std::string& url);

// Ends the application after the current frame; the program's loop reads quitRequested().
void requestQuit();
bool quitRequested();

namespace detail {
void systemFrameStep(float seconds);  // toasts count down; run by the ad step of every frame
void installToastOverlay();           // toasts drawn over the game
// Where links, shares and the clipboard leave the game: desktop/ (SDL) and web/ (the page). On the
// desktop each does nothing and returns false without a window.
bool writeSystemClipboard(const std::string& text);
bool openSystemUrl(const std::string& url);
std::vector<std::string> failedSystemUrls();   // links whose opener has ended without opening them
bool openShareSheet(const std::string& text);  // false where there is no share sheet
}  // namespace detail

}  // namespace nv
