#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/System.h"
#include "platform/system/android/Android.h"

namespace nv {

// The Android bridge on the desktop: the few Java classes the game calls, played locally. A toast is
// drawn over the game; a share puts its text on the clipboard and says so in a toast. Every call is
// kept in a log.
class DesktopBridge {
 public:
  static constexpr const char* kCopiedToast = "Copied! Paste it anywhere to share.";
  static constexpr size_t kMaxQueuedToasts = 50;
  static constexpr size_t kKeptCalls = 1000;  // the call log keeps at least the last this many
  // What a phone says when no app takes a link or a share.
  static constexpr const char* kNoAppForLinkToast = "No app can open this link";
  static constexpr const char* kNoAppForShareToast = "No app can share this";

  // Where links and shares leave the game: each gives false when nothing could take it; an
  // opener that fails later tells it through failedUrls, asked once a frame. Unset (headless
  // runs, tests) nothing is tried and nothing fails.
  struct SystemHandlers {
    std::function<bool(const std::string& url)> openUrl;
    std::function<bool(const std::string& text)> writeClipboard;
    std::function<std::vector<std::string>()> failedUrls;
    // The system's share sheet, where there is one; false sends the text to the clipboard.
    std::function<bool(const std::string& text)> shareSheet;
  };
  // The window's: the system's browser and clipboard.
  static SystemHandlers desktopHandlers();
  void setSystemHandlers(SystemHandlers handlers) { system_ = std::move(handlers); }

  struct Toast {
    std::string text;
    double seconds = 0;
    double elapsed = 0;
  };

  static DesktopBridge& get();
  void reset();  // tests only

  JavaValue getStatic(const std::string& className, const std::string& field);
  JavaValue callStatic(const std::string& className, const std::string& method,
                       const std::vector<JavaValue>& args);
  JavaValue create(const std::string& className, const std::vector<JavaValue>& args);
  JavaValue call(JavaObject object, const std::string& method, const std::vector<JavaValue>& args);
  JavaObject currentActivity();

  // One line a call, the oldest dropped after a few thousand:
  // `android.widget.Toast.makeText(android.app.Activity@1, "Hi", 1) -> android.widget.Toast@2`.
  const std::vector<std::string>& callLog() const { return callLog_; }
  const std::string& clipboardText() const { return clipboard_; }

  // Toasts show one after another, as on Android; the front one is on screen.
  const Toast* currentToast() const { return toasts_.empty() ? nullptr : &toasts_.front(); }
  size_t toastCount() const { return toasts_.size(); }
  void step(double seconds);

  void openUrl(const std::string& url);
  void requestQuit();
  bool quitRequested() const { return quitRequested_; }

 private:
  struct Object {
    std::string className;
    // Toast
    std::string text;
    int duration = 0;
    // Intent
    std::string action;
    std::string type;
    std::map<std::string, std::string> extras;
    long long target = 0;  // a chooser's intent
    std::string chooserTitle;
  };

  std::map<long long, Object> objects_;
  long long lastHandle_ = 0;
  long long activity_ = 0;
  std::vector<std::string> callLog_;
  std::string clipboard_;
  std::deque<Toast> toasts_;
  bool quitRequested_ = false;
  SystemHandlers system_;

  static Object objectOf(const char* className);
  long long add(Object object);
  void note(std::string line);
  Object* find(JavaObject object);
  std::string describe(const JavaValue& value) const;
  std::string describeCall(const std::string& callee, const std::vector<JavaValue>& args,
                           const JavaValue& result) const;
  JavaValue unknown(const std::string& what);
  JavaValue callToast(long long handle, Object& toast, const std::string& method,
                      const std::vector<JavaValue>& args);
  JavaValue callIntent(long long handle, Object& intent, const std::string& method,
                       const std::vector<JavaValue>& args);
  JavaValue callActivity(const std::string& method, const std::vector<JavaValue>& args);
  void startActivity(const Object& intent);
  void showToast(const std::string& text, double seconds);
  void noAppForLink(const std::string& url);
};

}  // namespace nv
