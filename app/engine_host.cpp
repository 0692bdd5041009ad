#include "app/engine_host.h"

#include "engine/core/frame_clock.h"

namespace app {

EngineHost::EngineHost(const EngineHostSettings& settings) {
  scripted_ = &input_.AddSource(std::make_unique<engine::ScriptedInputSource>());
  std::unique_ptr<engine::IFrameClock> clock;
  if (settings.fixedFrameSeconds > 0.0) clock = std::make_unique<engine::FixedFrameClock>(settings.fixedFrameSeconds);
  loop_ = std::make_unique<engine::EngineLoop>(std::move(clock));
  inputStep_ = std::make_unique<engine::InputFrameStep>(input_);
  loop_->AddSystem(inputStep_.get());
  physics_ = std::make_unique<engine::PhysicsWorld>();
  loop_->AddSystem(physics_.get());
  http_ = std::make_unique<engine::HttpSystem>();
  loop_->AddSystem(http_.get());
  rendering_ = std::make_unique<engine::RenderSystem>();
  loop_->AddSystem(rendering_.get());
  engine::AudioSystemSettings audio;
  audio.useDevice = settings.audioDevice;
  audio.dumpPath = settings.audioDumpPath;
  audio_ = std::make_unique<engine::AudioSystem>(audio);
  loop_->AddSystem(audio_.get());
}

EngineHost::~EngineHost() {
  // The loop (and its scene, with its sound sources) goes before the systems it calls;
  // transfers still running are cancelled when the HTTP system goes.
  loop_.reset();
  audio_.reset();
  rendering_.reset();
  http_.reset();
  physics_.reset();
}

}  // namespace app
