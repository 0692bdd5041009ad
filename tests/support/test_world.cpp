/*
 * Builds the test engine around a process-wide reset at each end: state is reset, seeded and
 * configured first, then the input source, clock, loop and systems are joined up. The destructor
 * takes them down before it resets again.
 */
#include "tests/support/test_world.h"

#include <atomic>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/random.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"
#include "tests/support/process_state.h"

namespace testsupport {
namespace {
// The process id keeps parallel test programs apart and the counter keeps worlds of one program
// apart. Removing the path first clears leftovers of an earlier process with the same id.
std::filesystem::path FreshDirectory() {
  static std::atomic<int> counter{0};
  auto path = std::filesystem::temp_directory_path() /
              ("marudo-world-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}
}  // namespace

TestWorld::TestWorld(TestWorldSettings settings) {
  ProcessState::Reset();
  engine::Random::InitState(settings.seed);
  if (settings.dataDirectory) {
    dataDirectory_ = FreshDirectory();
    engine::Application::ApplicationSettings paths;
    paths.persistentDataPath = dataDirectory_.string();
    paths.batchMode = true;
    engine::Application::Configure(paths);
    engine::PlayerPrefs::Open(dataDirectory_.string());
  }
  script_ = &input_.AddSource(std::make_unique<engine::ScriptedInputSource>());
  auto clock = std::make_unique<engine::FixedFrameClock>(settings.frameSeconds);
  // The raw pointer is taken before the move hands the clock to the loop.
  clock_ = clock.get();
  loop_ = std::make_unique<engine::EngineLoop>(std::move(clock));
  inputStep_ = std::make_unique<engine::InputFrameStep>(input_);
  loop_->AddSystem(inputStep_.get());
  if (settings.audio) {
    audio_ = std::make_unique<engine::AudioSystem>();
    loop_->AddSystem(audio_.get());
  }
}

TestWorld::~TestWorld() {
  // The scene's sources go with the loop; the audio system after them.
  loop_.reset();
  audio_.reset();
  if (!dataDirectory_.empty()) {
    engine::PlayerPrefs::Close();
    // The error_code overload reports a failed removal instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataDirectory_, ignored);
  }
  ProcessState::Reset();
}

}  // namespace testsupport
