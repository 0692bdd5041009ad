#pragma once
// What the video player needs from a decoder: open a file, then hand out its frames in order as
// RGBA8 pixels. The desktop build installs an FFmpeg decoder through
// VideoPlayer::SetDecoderFactory; tests install scripted ones.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace engine {

struct VideoInfo {
  int width = 0;
  int height = 0;
  double frameRate = 30.0;       // frames per second
  std::int64_t frameCount = 0;   // 0 when the container does not say
};

struct VideoOpenResult {
  bool ok = false;
  VideoInfo info;
  std::string error;  // why it failed, for the player's errorReceived
};

enum class VideoFrameStatus {
  Ready,     // pixels hold the next frame
  NotReady,  // a decoder working ahead has nothing yet: the player shows the last frame again
  End,       // no more frames (the end of the file, or a decoding error)
};

class IVideoDecoder {
 public:
  virtual ~IVideoDecoder() = default;
  virtual VideoOpenResult Open(const std::string& path) = 0;
  // The next frame in order: width * height pixels, bottom row first (like Texture2D). Must
  // not block for long; the player calls it from the frame loop.
  virtual VideoFrameStatus ReadFrame(std::vector<Color32>& pixels) = 0;
  // Back to the first frame, for looping. False when the source cannot seek.
  virtual bool Rewind() = 0;
};

using VideoDecoderFactory = std::function<std::unique_ptr<IVideoDecoder>()>;

}  // namespace engine
