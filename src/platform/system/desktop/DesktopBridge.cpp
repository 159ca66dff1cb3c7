/*
 * Plays the Java side of an Android app: calls named by strings come in through JavaObject,
 * JavaClass and the free functions at the end, reach the single bridge, and act on plain records
 * kept in a map by handle. Making a Java object adds a record; calling one looks the record up and
 * goes on by its class name. Shares, links and toasts leave as recorded platform events, through
 * the installed system handlers, and through a queue of toasts that step() ages. A request it does
 * not play goes to unknown() and yields an empty value.
 */
#include "platform/system/desktop/DesktopBridge.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/core/Events.h"
#include "platform/core/Log.h"
#include "platform/core/TestReset.h"
#include "platform/math/Parse.h"

namespace nv {

namespace {

// Android's names for what the stand-in plays, by the Java class they belong to.
namespace javaToast {
// The class name is matched against what the caller passes and is also stored in each record,
// where call() uses it to pick the handler.
constexpr const char* kClass = "android.widget.Toast";
constexpr int kLengthShort = 0;
constexpr int kLengthLong = 1;
// Android's own toast durations.
constexpr double kLongSeconds = 3.5;
constexpr double kShortSeconds = 2.0;
}  // namespace javaToast
namespace javaIntent {
constexpr const char* kClass = "android.content.Intent";
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kActionChooser = "android.intent.action.CHOOSER";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
}  // namespace javaIntent
constexpr const char* kActivityClass = "android.app.Activity";

constexpr size_t kKeptObjects = 256;  // the most recent Java objects made

// Checks the index as well as the kind, so a missing argument counts as not a string and callers
// can test before asString().
bool isString(const std::vector<JavaValue>& args, size_t i) {
  return i < args.size() && args[i].kind() == JavaValue::Kind::String;
}

}  // namespace

DesktopBridge& DesktopBridge::get() {
  static DesktopBridge bridge;
  return bridge;
}

// Assigning a fresh bridge also drops the system handlers and restarts the handles, so a handle
// kept from before may later name a different object.
void DesktopBridge::reset() { *this = DesktopBridge(); }
const TestReset resetBridge([] { DesktopBridge::get().reset(); });

DesktopBridge::Object DesktopBridge::objectOf(const char* className) {
  Object object;
  object.className = className;
  return object;
}

// Handles start at 1 and count up, which leaves 0 free to mean no object. Adding may erase the
// oldest record, so a pointer from find() should not be used afterwards.
long long DesktopBridge::add(Object object) {
  objects_[++lastHandle_] = std::move(object);
  // The game uses an object in the frame it makes it (a toast shown, an intent sent); old ones go,
  // so hours of play keep no history. The activity lives as long as the bridge.
  while (objects_.size() > kKeptObjects) {
    // The map is ordered by handle, so the first record is the oldest. When the 257th is added and
    // the activity has handle 1, handle 2 goes instead.
    auto oldest = objects_.begin();
    if (oldest->first == activity_) ++oldest;
    objects_.erase(oldest);
  }
  return lastHandle_;
}

// The call that finds 2000 lines drops the first 1000 and adds its own, leaving 1001. Erasing at
// the front moves all the lines behind, so it is done once in 1000 calls rather than each time.
void DesktopBridge::note(std::string line) {
  // Trimmed in halves, so a long session stays small and a short one keeps every call.
  if (callLog_.size() >= 2 * kKeptCalls)
    callLog_.erase(callLog_.begin(), callLog_.begin() + static_cast<std::ptrdiff_t>(kKeptCalls));
  callLog_.push_back(std::move(line));
}

// Null means the handle was not given out or its record has been dropped. The pointer is into the
// map, so it stays good until that record is erased.
DesktopBridge::Object* DesktopBridge::find(JavaObject object) {
  auto it = objects_.find(object.handle());
  return it == objects_.end() ? nullptr : &it->second;
}

std::string DesktopBridge::describe(const JavaValue& value) const {
  switch (value.kind()) {
    case JavaValue::Kind::Null:
      return "null";
    case JavaValue::Kind::Int:
      return std::to_string(value.asInt());
    case JavaValue::Kind::String:
      // Dumping as JSON adds the quotes and escapes line breaks, so a call with a text of several
      // lines still takes one line in the log.
      return nlohmann::json(value.asString()).dump();
    case JavaValue::Kind::Object: {
      // The record may be gone by now; the handle is still printed, as in ?@7.
      auto it = objects_.find(value.asObject().handle());
      std::string name = it == objects_.end() ? "?" : it->second.className;
      return name + "@" + std::to_string(value.asObject().handle());
    }
  }
  return "?";
}

std::string DesktopBridge::describeCall(const std::string& callee, const std::vector<JavaValue>& args,
                                        const JavaValue& result) const {
  std::string line = callee + "(";
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + describe(args[i]);
  line += ")";
  // A null result is left out, so a call that returns nothing and one that was refused look alike
  // here.
  if (result.kind() != JavaValue::Kind::Null) line += " -> " + describe(result);
  return line;
}

JavaValue DesktopBridge::unknown(const std::string& what) {
  // Android would throw here; we carry on with nothing, as the game never expects a failure.
  Log::once("android-" + what, "android: " + what + " is not available on the desktop");
  return {};
}

// Calls ----------------------------------------------------------------------

JavaValue DesktopBridge::getStatic(const std::string& className, const std::string& field) {
  JavaValue result;
  if (className == javaToast::kClass && field == "LENGTH_LONG") result = javaToast::kLengthLong;
  else if (className == javaToast::kClass && field == "LENGTH_SHORT") result = javaToast::kLengthShort;
  else if (className == javaIntent::kClass && field == "ACTION_SEND") result = javaIntent::kActionSend;
  else if (className == javaIntent::kClass && field == "ACTION_CHOOSER") result = javaIntent::kActionChooser;
  else if (className == javaIntent::kClass && field == "EXTRA_TEXT") result = javaIntent::kExtraText;
  else if (className == javaIntent::kClass && field == "EXTRA_SUBJECT") result = javaIntent::kExtraSubject;
  else unknown(className + "." + field);
  // Noted whether or not the field was known, so refused lookups are in the log too; the calls
  // below do the same.
  note(className + "." + field + " -> " + describe(result));
  return result;
}

// The count and kinds of the arguments are checked before a toast is built from them, and the
// result stays empty unless an object is made.
JavaValue DesktopBridge::callStatic(const std::string& className, const std::string& method,
                                    const std::vector<JavaValue>& args) {
  JavaValue result;
  if (className == javaToast::kClass && method == "makeText") {
    // makeText(context, text, duration)
    if (args.size() == 3 && args[0].kind() == JavaValue::Kind::Object && isString(args, 1) &&
        args[2].kind() == JavaValue::Kind::Int) {
      Object toast = objectOf(javaToast::kClass);
      toast.text = args[1].asString();
      toast.duration = args[2].asInt();
      result = JavaObject(add(std::move(toast)));
    } else {
      unknown("Toast.makeText with these arguments");
    }
  } else if (className == javaIntent::kClass && method == "createChooser") {
    // createChooser(intent, title)
    Object* target = args.size() == 2 && isString(args, 1) ? find(args[0].asObject()) : nullptr;
    if (target && target->className == javaIntent::kClass) {
      Object chooser = objectOf(javaIntent::kClass);
      chooser.action = javaIntent::kActionChooser;
      // The chooser keeps the intent's handle, not a copy, so extras put on the intent after this
      // still count when the chooser is started.
      chooser.target = args[0].asObject().handle();
      chooser.chooserTitle = args[1].asString();
      // `target` must not be used past this add, which may erase the oldest record, the target
      // included.
      result = JavaObject(add(std::move(chooser)));
    } else {
      unknown("Intent.createChooser with these arguments");
    }
  } else {
    unknown(className + "." + method);
  }
  note(describeCall(className + "." + method, args, result));
  return result;
}

// Only an Intent without arguments can be made this way; toasts come from makeText and the
// activity from currentActivity().
JavaValue DesktopBridge::create(const std::string& className, const std::vector<JavaValue>& args) {
  JavaValue result;
  if (className == javaIntent::kClass && args.empty()) result = JavaObject(add(objectOf(javaIntent::kClass)));
  else unknown("new " + className);
  note(describeCall("new " + className, args, result));
  return result;
}

// The activity is made at the first request and the same handle is given from then on; add()
// spares it when old records go.
JavaObject DesktopBridge::currentActivity() {
  if (!activity_) activity_ = add(objectOf(kActivityClass));
  JavaObject activity(activity_);
  note("currentActivity -> " + describe(activity));
  return activity;
}

JavaValue DesktopBridge::call(JavaObject object, const std::string& method,
                              const std::vector<JavaValue>& args) {
  JavaValue result;
  std::string target = describe(object);
  if (Object* o = find(object)) {
    // The last branch takes whatever is neither toast nor intent for the activity, so a new class
    // needs its own branch before it.
    if (o->className == javaToast::kClass) result = callToast(object.handle(), *o, method, args);
    else if (o->className == javaIntent::kClass) result = callIntent(object.handle(), *o, method, args);
    else result = callActivity(method, args);
  } else {
    // Reached for a handle whose record has been dropped as well as for a null one.
    unknown("a call on a null object");
  }
  note(describeCall(target + "." + method, args, result));
  return result;
}

JavaValue DesktopBridge::callToast(long long, Object& toast, const std::string& method,
                                   const std::vector<JavaValue>& args) {
  if (method == "show" && args.empty()) {
    // Any duration but LENGTH_LONG counts as short: 1 gives 3.5 seconds, 0 or 7 gives 2. The text
    // is copied into the queue, so the toast no longer needs its record.
    showToast(toast.text,
              toast.duration == javaToast::kLengthLong ? javaToast::kLongSeconds : javaToast::kShortSeconds);
    return {};
  }
  return unknown("Toast." + method);
}

// `intent` refers to the stored record, so a setter's change is seen through every handle to it. A
// known setter with the wrong arguments changes nothing and ends in unknown().
JavaValue DesktopBridge::callIntent(long long handle, Object& intent, const std::string& method,
                                    const std::vector<JavaValue>& args) {
  // The setters hand back the intent itself, as Android's do.
  if (method == "setAction" && args.size() == 1 && isString(args, 0)) {
    intent.action = args[0].asString();
    return JavaObject(handle);
  }
  if (method == "setType" && args.size() == 1 && isString(args, 0)) {
    intent.type = args[0].asString();
    return JavaObject(handle);
  }
  if (method == "putExtra" && args.size() == 2 && isString(args, 0) && isString(args, 1)) {
    intent.extras[args[0].asString()] = args[1].asString();
    return JavaObject(handle);
  }
  return unknown("Intent." + method + " with these arguments");
}

JavaValue DesktopBridge::callActivity(const std::string& method, const std::vector<JavaValue>& args) {
  if (method == "startActivity" && args.size() == 1) {
    // A dropped intent, or an object of another class, falls through to unknown() below.
    Object* intent = find(args[0].asObject());
    if (intent && intent->className == javaIntent::kClass) {
      startActivity(*intent);
      return {};
    }
  }
  return unknown("Activity." + method + " with these arguments");
}

// What the desktop does --------------------------------------------------------

void DesktopBridge::startActivity(const Object& started) {
  // A chooser is unwrapped one level: its target is what gets shared and the chooser adds only the
  // title. For a plain intent the title stays JSON null.
  const Object* intent = &started;
  nlohmann::json chooser = nullptr;
  if (started.action == javaIntent::kActionChooser) {
    auto it = objects_.find(started.target);
    // The target was dropped, or the action was set through setAction and the target is still 0;
    // either way no event is recorded.
    if (it == objects_.end()) return;
    intent = &it->second;
    chooser = started.chooserTitle;
  }
  // The intent's own "type" is its MIME type; the event's "type" names the event.
  PlatformEvents::record({{"type", "intent"},
                          {"action", intent->action},
                          {"mimeType", intent->type},
                          {"extras", intent->extras},
                          {"chooser", chooser}});
  // Only a SEND that carries the text extra goes further; other intents end with the event above.
  // An empty text still counts, since the test is for the key.
  auto text = intent->extras.find(javaIntent::kExtraText);
  if (intent->action != javaIntent::kActionSend || text == intent->extras.end()) return;
  // Without a share sheet the text goes to the clipboard, ready to paste anywhere.
  clipboard_ = text->second;
  // clipboard_ is already set here, so clipboardText() gives the shared text even when the share
  // sheet takes it.
  if (system_.shareSheet && system_.shareSheet(clipboard_)) return;
  // An unset handler counts as success, so a run without handlers goes on to the copied toast;
  // only a handler that returns false leads to the failure toast.
  if (system_.writeClipboard && !system_.writeClipboard(clipboard_)) {
    Log::write("share: the text could not be put on the clipboard");
    showToast(kNoAppForShareToast, javaToast::kLongSeconds);
    return;
  }
  showToast(kCopiedToast, javaToast::kLongSeconds);
}

void DesktopBridge::showToast(const std::string& text, double seconds) {
  // Recorded before the cap is checked, so the event exists even for a toast that never enters the
  // queue.
  PlatformEvents::record({{"type", "toast"}, {"text", text}});
  // As Android, a backlog of toasts is capped: past it a new one is not shown.
  if (toasts_.size() >= kMaxQueuedToasts) return;
  toasts_.push_back({text, seconds, 0});
}

void DesktopBridge::step(double seconds) {
  // Late failures come first: with an empty queue, their toast becomes the front one and this
  // step's time already counts against it.
  if (system_.failedUrls)
    for (const std::string& url : system_.failedUrls()) noAppForLink(url);
  if (toasts_.empty()) return;
  // Only the front toast ages, and time left over is not passed on: a single step of 10 seconds
  // ends one toast, not several.
  Toast& front = toasts_.front();
  front.elapsed += seconds;
  // The tolerance keeps rounding in the summed steps from holding a toast one step longer:
  // 1.9999995 already ends a toast of 2 seconds.
  if (front.elapsed >= front.seconds - 1e-6) toasts_.pop_front();
}

void DesktopBridge::openUrl(const std::string& url) {
  // A refused link leaves a log line but no event and no toast.
  if (!isPlainHttpsLink(url)) {
    Log::write("openUrl: refused a link that is not a plain https address");
    return;
  }
  PlatformEvents::record({{"type", "url"}, {"url", url}});
  // False means the opener failed at once; one that fails later comes back through failedUrls in
  // step(), and both end in the same toast.
  if (system_.openUrl && !system_.openUrl(url)) noAppForLink(url);
}

void DesktopBridge::noAppForLink(const std::string& url) {
  Log::write("openUrl: no browser or app could open " + url);
  showToast(kNoAppForLinkToast, javaToast::kLongSeconds);
}

DesktopBridge::SystemHandlers DesktopBridge::desktopHandlers() {
  // The order must follow the fields of SystemHandlers. Three of these functions have the same
  // signature, so swapping them would still compile.
  return {detail::openSystemUrl, detail::writeSystemClipboard, detail::failedSystemUrls,
          detail::openShareSheet};
}

// Raises a flag for quitRequested() to report, which stays up until reset(). Asking twice records
// two events.
void DesktopBridge::requestQuit() {
  PlatformEvents::record({{"type", "quit"}});
  quitRequested_ = true;
}

namespace detail {
void systemFrameStep(float seconds) { DesktopBridge::get().step(seconds); }
}  // namespace detail

// The bridge the game sees ------------------------------------------------------

JavaObject JavaObject::create(const std::string& className, const std::vector<JavaValue>& args) {
  return DesktopBridge::get().create(className, args).asObject();
}

JavaValue JavaObject::call(const std::string& method, const std::vector<JavaValue>& args) const {
  return DesktopBridge::get().call(*this, method, args);
}

JavaValue JavaClass::getStatic(const std::string& field) const {
  return DesktopBridge::get().getStatic(name_, field);
}

JavaValue JavaClass::callStatic(const std::string& method, const std::vector<JavaValue>& args) const {
  return DesktopBridge::get().callStatic(name_, method, args);
}

// The short forms pass an empty list, which is what create() and callToast() test for with
// args.empty().
JavaObject JavaObject::create(const std::string& className) { return create(className, {}); }
JavaValue JavaObject::call(const std::string& method) const { return call(method, {}); }
JavaValue JavaClass::callStatic(const std::string& method) const { return callStatic(method, {}); }

JavaObject currentActivity() { return DesktopBridge::get().currentActivity(); }
void openUrl(const std::string& url) { DesktopBridge::get().openUrl(url); }
void requestQuit() { DesktopBridge::get().requestQuit(); }
bool quitRequested() { return DesktopBridge::get().quitRequested(); }

}  // namespace nv
