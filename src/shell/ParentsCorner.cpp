/*
 * Shows the parents' settings and passes each tap on to ParentSettings. It keeps no copy of a
 * setting: a handler stores the new value, then Refresh reads everything back and redraws all
 * rows, locks and pages. Only the page number is state of its own. The widget pointers are filled
 * in by buildParentsCornerScene, and the order of its rows has to match the key list in Refresh.
 */
#include "shell/ParentsCorner.h"

#include <cmath>
#include <string>

#include "platform/components/Image.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/text/Translation.h"
#include "shell/ParentSettings.h"
#include "shell/ParentalGate.h"
#include "shell/SceneNames.h"

namespace {
constexpr const char* kChosen = "round_green";
constexpr const char* kNotChosen = "round_blue";

void mark(nv::Image* button, bool chosen) {
  if (button) button->sprite = chosen ? kChosen : kNotChosen;
}

// An on/off row: the button of the setting's value is the chosen one.
void markPair(nv::Image* on, nv::Image* off, bool value) {
  mark(on, value);
  mark(off, !value);
}

// The choice `step` on from `at` among `count`, round past either end.
int stepped(int at, int step, int count) { return ((at + step) % count + count) % count; }
}  // namespace

// The value texts are built empty and the choices all unlit, so this first Refresh gives them
// their state.
void ParentsCorner::start() { Refresh(); }

void ParentsCorner::update() {
  // Without the gate's check, a back key that closes an open gate would also leave for the menu.
  if (nv::Input::backKeyDown() && !ParentalGate::OwnsBackKey()) OnHomeClick();
}

void ParentsCorner::OnHomeClick() { nv::Scenes::load(SceneNames::Menu); }

void ParentsCorner::SetStartSound(bool on) {
  ParentSettings::SetStartSound(on);
  Refresh();
}

void ParentsCorner::SetVoice(bool on) {
  ParentSettings::SetVoice(on);
  Refresh();
}

void ParentsCorner::SetGentlePlay(bool on) {
  ParentSettings::SetGentlePlay(on);
  Refresh();
}

void ParentsCorner::OnPageClick(int step) {
  // Wraps round: from page 0 of 2, step -1 gives ((0 - 1) % 2 + 2) % 2 = 1. There must be at least
  // one page, as stepped() divides by the count.
  page = stepped(page, step, static_cast<int>(pages.size()));
  Refresh();
}

void ParentsCorner::OnLanguageClick(int step) {
  const auto& all = nv::Translation::languages();
  const int count = static_cast<int>(all.size());
  // Stays at the first language when the current one is not in the list.
  int at = 0;
  for (int i = 0; i < count; ++i)
    if (all[i].code == nv::Translation::current()) at = i;
  ParentSettings::SetLanguage(all[stepped(at, step, count)].code);
  Refresh();
}

void ParentsCorner::OnPlayTimeClick(int step) {
  const int count = static_cast<int>(kPlayTimes.size());
  const int minutes = ParentSettings::DailyMinutes();
  // Finds the largest offered limit not above the stored one, which needs kPlayTimes in rising
  // order. A stored 50 counts as 45, so the arrows lead to 30 or 60; one step on from 120 is 0, no
  // limit.
  int at = 0;
  for (int i = 0; i < count; ++i)
    if (kPlayTimes[i] <= minutes) at = i;
  ParentSettings::SetDailyMinutes(kPlayTimes[stepped(at, step, count)]);
  Refresh();
}

void ParentsCorner::OnSwitchClick(int step) {
  const int count = static_cast<int>(kSwitchSteps.size());
  const float seconds = ParentSettings::SwitchSeconds();
  int at = 0;
  // While scanning is off the loop does not run and `at` stays on 0, the "off" entry. The small
  // margin lets a value a hair under a step, through rounding, still match it.
  for (int i = 1; i < count && ParentSettings::SwitchScanning(); ++i)
    if (kSwitchSteps[i] <= seconds + 1e-3f) at = i;
  const float chosen = kSwitchSteps[stepped(at, step, count)];
  // Switching off passes the old step time along instead of 0, so the stored seconds remain a
  // usable step.
  ParentSettings::SetSwitchScanning(chosen > 0, chosen > 0 ? chosen : seconds);
  Refresh();
}

void ParentsCorner::SetReducedMotion(bool on) {
  ParentSettings::SetReducedMotion(on);
  Refresh();
}

void ParentsCorner::Refresh() {
  markPair(soundon, soundoff, ParentSettings::StartSound());
  markPair(voiceon, voiceoff, ParentSettings::Voice());
  markPair(gentleon, gentleoff, ParentSettings::GentlePlay());
  if (languagename) languagename->text = nv::Translation::currentLanguage().name;
  // Put together in English; the catalogue's "%d min" shows it in the language chosen.
  const int minutes = ParentSettings::DailyMinutes();
  if (playtime) playtime->text = minutes > 0 ? std::to_string(minutes) + " min" : "No limit";
  // "1.5 s" through the catalogue's "%d.%d s", so each language writes its own decimal mark.
  const int tenths = static_cast<int>(std::lround(ParentSettings::SwitchSeconds() * 10));
  // 1.5 seconds is 15 tenths and reads "1.5 s"; 2 seconds is 20 tenths and reads "2 s", with no
  // ".0".
  if (switchtime)
    switchtime->text = !ParentSettings::SwitchScanning() ? "Off"
                       : tenths % 10 ? std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s"
                                     : std::to_string(tenths / 10) + " s";
  markPair(motionon, motionoff, ParentSettings::ReducedMotion());
  // One key for each row, in the order of the row indices given in buildParentsCornerScene. A key
  // out of place would lock the wrong row.
  const char* keys[] = {ParentSettings::kSound,          ParentSettings::kVoice,
                        ParentSettings::kLanguage,       ParentSettings::kDailyMinutes,
                        ParentSettings::kGentlePlay,     ParentSettings::kSwitchScanning,
                        ParentSettings::kReducedMotion};
  // Exactly one of the two shows in a row: the buttons, or the lock in the same spot.
  for (size_t row = 0; row < rowbuttons.size(); ++row) {
    const bool fixed = ParentSettings::FromConfig(keys[row]);
    if (rowbuttons[row]) rowbuttons[row]->setActive(!fixed);
    if (rowlocks[row]) rowlocks[row]->setActive(fixed);
  }
  for (size_t p = 0; p < pages.size(); ++p) {
    // The other pages are switched off whole, with their headings, buttons and locks.
    pages[p]->setActive(static_cast<int>(p) == page);
    if (p < pagedots.size()) mark(pagedots[p], static_cast<int>(p) == page);
  }
}

// Reads the settings themselves, not the widgets, so it reports what is in force.
void ParentsCorner::describe(nv::Inspector& out) const {
  out.field("startsound", ParentSettings::StartSound());
  out.field("voice", ParentSettings::Voice());
  out.field("language", nv::Translation::current());
  out.field("dailyminutes", ParentSettings::DailyMinutes());
  out.field("gentleplay", ParentSettings::GentlePlay());
  out.field("page", page);
  out.field("switchScanning", ParentSettings::SwitchScanning());
  out.field("switchSeconds", ParentSettings::SwitchSeconds());
  out.field("reducedMotion", ParentSettings::ReducedMotion());
}
