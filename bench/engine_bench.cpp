/*
 * Times the engine at three scales: one frame of a crowded scene, one scene load, and a whole
 * headless run in a child process. The in-process benchmarks share the global engine, so they call
 * prepareEngine before loading a scene and reset the world when they finish. The process benchmark
 * leaves that engine alone: it writes a script to a temporary directory, starts the program on it
 * and measures from spawn to exit.
 */
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/Subsystems.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/demo/TestScene.h"

extern char** environ;

namespace nv {
namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kObjects = 1000;

// A component that does a little work every frame, as game components do.
class Drifter : public ComponentOf<Drifter> {
 public:
  static constexpr const char* kType = "Drifter";
  float phase = 0;

 protected:
  void start() override {
    tween::Options options;
    options.time = 1.5f;
    // At 60 frames a second a single 1.5-second move would end after 90 frames; looping keeps the
    // tween at work in later timed frames.
    options.loop = tween::Loop::PingPong;
    tween::moveTo(gameObject(), gameObject()->position() + Vec3{0, 1, 0}, options);
  }
  void update() override { phase += 0.01f; }
};

void buildCrowd() {
  for (int i = 0; i < kObjects; ++i) {
    GameObject* o = GameObject::create("Drifter" + std::to_string(i));
    // Lays the objects out in 40 columns and 25 rows: the last, i = 999, is column 39 of row 24
    // and lands at (4.75, 4.6).
    o->setPosition({static_cast<float>(i % 40) * 0.25f - 5, static_cast<float>(i / 40) * 0.4f - 5, 0});
    o->addComponent<Drifter>();
  }
}

// The library may call a benchmark function several times while it settles the iteration count, so
// this has to bear being run again in one process.
void prepareEngine() {
  installSubsystems();
  Scenes::add("BenchCrowd", buildCrowd);
  Scenes::add(kTestSceneName, buildTestScene);
  Engine::get().resetWorld();
}

// One frame of 1,000 objects, each with an updating component and a running tween.
void BM_FrameWithThousandObjects(benchmark::State& state) {
  prepareEngine();
  Engine::get().loadNow("BenchCrowd");
  Engine::get().frame(kStep);  // starts every component and its tween
  for (auto _ : state) Engine::get().frame(kStep);
  state.SetItemsProcessed(state.iterations() * kObjects);
  Engine::get().resetWorld();
}
BENCHMARK(BM_FrameWithThousandObjects);

// Loading a scene: tearing down the old one and building, waking and enabling the new one.
void BM_SceneLoad(benchmark::State& state, const char* scene) {
  prepareEngine();
  for (auto _ : state) {
    Engine::get().loadNow(scene);
    benchmark::DoNotOptimize(Engine::get().roots().size());
  }
  Engine::get().resetWorld();
}
BENCHMARK_CAPTURE(BM_SceneLoad, Test, kTestSceneName);
BENCHMARK_CAPTURE(BM_SceneLoad, ThousandObjects, "BenchCrowd");

// The whole process: start-up, 10,000 headless frames of the test scene, shut-down.
void BM_HeadlessProcessTenThousandFrames(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("nomvia-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "run.script") << "frames 10000\nquit\n";
  std::string dataDir = (dir / "data").string(), script = (dir / "run.script").string();
  std::vector<std::string> args = {NOMVIA_BINARY, "--headless", "--data-dir", dataDir, "--script", script};
  // These pointers reach into the strings of args, which must stay unchanged until the last spawn;
  // posix_spawn also needs the closing null.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    // The checks run in order: status means something only after waitpid has returned this child,
    // and WEXITSTATUS only after a normal exit.
    if (posix_spawn(&pid, NOMVIA_BINARY, &actions, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the headless run failed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
  posix_spawn_file_actions_destroy(&actions);
  state.SetItemsProcessed(state.iterations() * 10000);
  // With an error code, a failed clean-up doesn't throw.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_HeadlessProcessTenThousandFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace nv

BENCHMARK_MAIN();
