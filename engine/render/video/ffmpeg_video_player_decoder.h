#pragma once
// The VideoPlayer's decoder on the desktop: FfmpegVideoDecoder behind IVideoDecoder.
//
// Open waits for the first frame, so a file whose header reads but whose picture does not
// decode fails there (the player's errorReceived) rather than as an early end. The worker
// always runs on into the next pass, so a looping player's Rewind at the end costs nothing and
// playback is seamless. ReadFrame takes a frame the worker decoded ahead and never waits: when
// decoding falls behind playback it answers NotReady. A decode error later on ends the video
// and is logged (the interface has no other way to report it).
#include <string>
#include <vector>

#include "engine/render/video/ffmpeg_video_decoder.h"
#include "engine/render/video_decoder.h"

namespace engine {

class FfmpegVideoPlayerDecoder : public IVideoDecoder {
 public:
  // Makes every VideoPlayer decode with FFmpeg.
  static void Install();

  VideoOpenResult Open(const std::string& path) override;
  VideoFrameStatus ReadFrame(std::vector<Color32>& pixels) override;
  bool Rewind() override;

 private:
  FfmpegVideoDecoder decoder_;
  std::string path_;
  std::vector<Color32> held_;  // taken from the decoder, not yet handed out
  int heldIndex_ = 0;
  bool hasHeld_ = false;
  bool atEnd_ = false;   // a pass ended: the held frame starts the next one, after Rewind
  int handedOut_ = 0;    // frames of the current pass
  bool errorLogged_ = false;
};

}  // namespace engine
