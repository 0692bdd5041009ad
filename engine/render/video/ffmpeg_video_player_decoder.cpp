/*
 * Turns a decoder that loops without a stop into one that reports End after each pass. Open waits
 * for the first frame and keeps it in held_; ReadFrame hands out the held frame or takes the next
 * one if it is ready. A frame 0 that follows others marks the end of a pass and stays in held_
 * until Rewind releases it.
 */
#include "engine/render/video/ffmpeg_video_player_decoder.h"

#include <memory>

#include "engine/core/debug.h"
#include "engine/render/video_player.h"

namespace engine {

void FfmpegVideoPlayerDecoder::Install() {
  VideoPlayer::SetDecoderFactory([] { return std::make_unique<FfmpegVideoPlayerDecoder>(); });
}

VideoOpenResult FfmpegVideoPlayerDecoder::Open(const std::string& path) {
  path_ = path;
  hasHeld_ = atEnd_ = errorLogged_ = false;
  handedOut_ = 0;
  if (!decoder_.Open(path, /*loop=*/true)) return VideoOpenResult{false, {}, decoder_.error()};
  hasHeld_ = decoder_.TakeFrame(held_, heldIndex_);
  if (!hasHeld_) return VideoOpenResult{false, {}, decoder_.error()};
  return VideoOpenResult{true, decoder_.info(), {}};
}

VideoFrameStatus FfmpegVideoPlayerDecoder::ReadFrame(std::vector<Color32>& pixels) {
  if (atEnd_) return VideoFrameStatus::End;
  if (!hasHeld_) hasHeld_ = decoder_.TryTakeFrame(held_, heldIndex_);
  if (!hasHeld_) {
    if (!decoder_.finished()) return VideoFrameStatus::NotReady;
    if (!errorLogged_ && !decoder_.error().empty()) {
      errorLogged_ = true;
      Debug::LogError(decoder_.error() + " (playing '" + path_ + "'); the video stops here");
    }
    return VideoFrameStatus::End;
  }
  // After frames 0, 1 and 2 of a three-frame file comes index 0 with handedOut_ at 3: the pass is
  // over.
  if (heldIndex_ == 0 && handedOut_ > 0) {
    atEnd_ = true;
    return VideoFrameStatus::End;
  }
  pixels.swap(held_);
  hasHeld_ = false;
  ++handedOut_;
  return VideoFrameStatus::Ready;
}

bool FfmpegVideoPlayerDecoder::Rewind() {
  handedOut_ = 0;
  if (atEnd_) {
    atEnd_ = false;
    return true;
  }
  hasHeld_ = false;
  return decoder_.Rewind();
}

}  // namespace engine
