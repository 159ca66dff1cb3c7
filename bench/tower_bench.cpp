// Sandwich Tower under a player who never misses: the cost of a frame, and of drawing it, at
// several heights of the tower. A tall tower should cost no more than a short one.
#include <benchmark/benchmark.h>

#include <memory>

#include "games/sandwichtower/TowerController.h"
#include "platform/app/Subsystems.h"
#include "platform/automation/AutoRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/storage/Prefs.h"
#include "shell/Bots.h"
#include "shell/GameScenes.h"
#include "shell/GameTable.h"

namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kFramesTimed = 3600;  // a minute of play: about twenty more pieces
constexpr long long kMaxFramesToHeight = 60LL * 60 * 20;

long long liveObjects() {
  long long n = 0;
  nv::Engine::get().forEachObject([&](nv::GameObject* o) { n += o->isDestroyed() ? 0 : 1; });
  return n;
}

// The bot's run, driven frame by frame as the program drives it.
class PerfectPlayer {
 public:
  PerfectPlayer() {
    static bool registered = false;
    if (!registered) {
      nv::installSubsystems();
      nv::Log::setQuiet(true);
      nv::Screen::setSize(540, 960);
      GameTable::RegisterContent();
      registerGameScenes();
      registered = true;
    }
    nv::Engine::get().resetWorld();
    runner_ = Bots::MakeAutoPlay({"SandwitchTower", 1e6, 1, 1});
    nv::Prefs::install(runner_->watch(nullptr));
    nv::Engine::get().loadNow("Boot");
  }

  bool frame() {
    if (!runner_->nextFrame()) return false;
    nv::stepFrame(kStep);
    runner_->frameDone();
    return !runner_->finished();
  }

  // Plays until the tower of the round stands `pieces` high; false when the run ends first.
  bool playTo(int pieces) {
    for (long long f = 0; f < kMaxFramesToHeight; ++f) {
      const TowerController* game = TowerController::instance.get();
      if (game && !TowerController::failed && game->score / TowerController::kPointsPerLanding >= pieces)
        return true;
      if (!frame()) return false;
    }
    return false;
  }

 private:
  std::unique_ptr<nv::AutoRunner> runner_;
};

void BM_PerfectTowerFrame(benchmark::State& state) {
  PerfectPlayer player;
  if (!player.playTo(static_cast<int>(state.range(0)))) {
    state.SkipWithError("the tower never grew that high");
    return;
  }
  for (auto _ : state)
    if (!player.frame()) {
      state.SkipWithError("the run ended");
      break;
    }
  state.SetItemsProcessed(state.iterations());  // items/s: frames/s
  state.counters["objects"] = static_cast<double>(liveObjects());
}
BENCHMARK(BM_PerfectTowerFrame)->Arg(10)->Arg(50)->Arg(100)->Arg(150)->Iterations(kFramesTimed);

// What a window adds to each frame: the draw list, while the camera looks at the top.
void BM_PerfectTowerDrawList(benchmark::State& state) {
  PerfectPlayer player;
  if (!player.playTo(static_cast<int>(state.range(0)))) {
    state.SkipWithError("the tower never grew that high");
    return;
  }
  size_t items = 0;
  for (auto _ : state) benchmark::DoNotOptimize(items = nv::DrawList::build().items.size());
  state.SetItemsProcessed(state.iterations());
  state.counters["drawn"] = static_cast<double>(items);
  state.counters["objects"] = static_cast<double>(liveObjects());
}
BENCHMARK(BM_PerfectTowerDrawList)->Arg(10)->Arg(50)->Arg(100)->Arg(150);

}  // namespace
