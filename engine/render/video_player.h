#pragma once
// Plays a video file into a render texture (house ads). Decoding is behind IVideoDecoder: the
// host installs a factory once (VideoPlayer::SetDecoderFactory); without one, preparing reports
// an error through errorReceived. Audio is never played, whatever audioOutputMode says.
//
// Work happens in Update, so events arrive on the main thread in a later frame than the call
// that caused them, as with the original engine's asynchronous player: Prepare() (or Play(),
// which prepares first) opens the file at the next Update and raises prepareCompleted or
// errorReceived. Playback follows unscaled time, so a video keeps running while the game is
// paused. A player with playOnAwake starts by itself once it has a URL, also after the URL
// changes, which is how a host swaps one video for the next.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "engine/render/video_decoder.h"

namespace engine {

// Numbers as the original engine stores them.
enum class VideoSource { VideoClip = 0, Url = 1 };
enum class VideoRenderMode { CameraFarPlane = 0, CameraNearPlane = 1, RenderTexture = 2, MaterialOverride = 3, APIOnly = 4 };
enum class VideoAudioOutputMode { None = 0, AudioSource = 1, Direct = 2, APIOnly = 3 };

class VideoPlayer : public Behaviour {
 public:
  // Only Url sources exist here; VideoClip reports an error when prepared.
  VideoSource source = VideoSource::VideoClip;
  VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
  // Frames go here in RenderTexture mode (scaled to its size); otherwise to texture().
  std::shared_ptr<RenderTexture> targetTexture;
  bool isLooping = false;
  bool playOnAwake = true;
  float playbackSpeed = 1.0f;
  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;

  // A path, or a "file://" URL. Changing it stops the current video.
  const std::string& url() const { return url_; }
  void SetUrl(std::string url);

  void Prepare();
  void Play();
  void Pause();
  // Closes the file: isPrepared is false afterwards and the next Play prepares again.
  void Stop();

  bool isPrepared() const { return decoder_ != nullptr; }
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // Index of the frame shown, -1 before the first.
  std::int64_t frame() const { return frame_; }
  std::uint64_t frameCount() const { return info_.frameCount > 0 ? static_cast<std::uint64_t>(info_.frameCount) : 0u; }
  double frameRate() const { return info_.frameRate; }
  // Seconds into the video.
  double time() const { return time_; }
  double length() const { return info_.frameRate > 0.0 ? static_cast<double>(frameCount()) / info_.frameRate : 0.0; }
  int width() const { return info_.width; }
  int height() const { return info_.height; }
  // The picture frames are written to: the target's colour buffer in RenderTexture mode, else
  // the player's own (null before the first frame).
  std::shared_ptr<Texture2D> texture() const;

  Event<VideoPlayer&> prepareCompleted;
  Event<VideoPlayer&> started;
  // The end of the video, raised on every pass when looping.
  Event<VideoPlayer&> loopPointReached;
  Event<VideoPlayer&, const std::string&> errorReceived;

  static void SetDecoderFactory(VideoDecoderFactory factory);
  static bool HasDecoderFactory();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Close();
  void OpenNow();
  void Fail(const std::string& why);
  void Advance(double seconds);
  void Present();

  std::string url_;
  std::unique_ptr<IVideoDecoder> decoder_;
  VideoInfo info_;
  bool prepareRequested_ = false;
  bool playRequested_ = false;
  bool awaitingAutoPlay_ = false;  // playOnAwake is due: starts once there is a URL
  bool playing_ = false;
  bool paused_ = false;
  std::int64_t frame_ = -1;
  double time_ = 0.0;
  std::vector<Color32> decoded_;
  std::shared_ptr<Texture2D> ownTexture_;
};

}  // namespace engine
