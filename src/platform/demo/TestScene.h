#pragma once

namespace nv {

// "Test": a tiny scene with one of everything the automation script drives: a tappable world object
// that counts pointer-downs, interface buttons (one shows a rewarded video), texts, a looping tween,
// a delayed call, and a watcher of the pause notifications and the back key. The script and the
// engine are checked on it without any game.
constexpr const char* kTestSceneName = "Test";
void buildTestScene();

}  // namespace nv
