#pragma once
#include <functional>

namespace nv {

// In the browser the page owns the loop: `frame` runs once per display refresh until it returns
// false, then `ended` runs once. `pageShownOrHidden` runs the moment the page is hidden or shown
// (a hidden page gets no frames, so waiting for the next one would be too late to pause).
// Returns at once; the program's main() must return right after it (only in web/).
void runBrowserLoop(std::function<bool()> frame, std::function<void()> ended,
                    std::function<void()> pageShownOrHidden);

// Listens to the page's visibility and taps, after SDL's own listeners so that their events are
// queued when these run: called once the window is open (only in web/).
void watchPageEvents();

// Hands the page's navigator.languages to nv::Translation as the system's languages; called
// before the language is chosen at launch (only in web/).
void useBrowserLanguages();

}  // namespace nv
