#pragma once
// Decodes the picture stream of a local video file (MP4 and whatever else FFmpeg reads) on a
// worker thread. The worker decodes a few frames ahead into a small bounded queue and waits
// while it is full, so taking the next frame normally costs a swap of two vectors.
//
// Frames are width × height Color32 pixels at the stream's size, bottom row first, as in a
// Texture2D. Frames are numbered from 0 in each pass through the file; a looping decoder goes
// on with frame 0 of the next pass at the end of the file.
//
// Public methods belong to one thread (the main thread); the worker is internal and ends with
// Close or the destructor.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/video_decoder.h"

namespace engine {

class FfmpegVideoDecoder {
 public:
  // Frames decoded ahead of the one shown: enough to hide decode jitter, few enough that a
  // 1080p stream holds about 32 MB.
  static constexpr std::size_t kQueueCapacity = 4;

  FfmpegVideoDecoder();
  ~FfmpegVideoDecoder();
  FfmpegVideoDecoder(const FfmpegVideoDecoder&) = delete;
  FfmpegVideoDecoder& operator=(const FfmpegVideoDecoder&) = delete;

  // Closes whatever was open, reads the file's header on the calling thread (milliseconds for
  // a local file) and starts decoding. False, with error() saying why, when the path is not a
  // file or holds no picture stream FFmpeg can decode.
  bool Open(const std::string& path, bool loop);
  void Close();
  bool isOpen() const;

  // Takes the oldest decoded frame if one is ready: its pixels are swapped into `pixels`
  // (whose old buffer is kept for reuse) and `index` is its number in the current pass.
  // Returns false at once when none is ready.
  bool TryTakeFrame(std::vector<Color32>& pixels, int& index);
  // The same, but waits for the worker while the queue is empty; false only once finished().
  bool TakeFrame(std::vector<Color32>& pixels, int& index);
  // Drops the frames decoded ahead and starts again at frame 0, also after the end. False
  // when nothing is open or decoding stopped with an error.
  bool Rewind();

  // Takes effect at the next end of the file.
  void SetLooping(bool loop);
  bool looping() const;

  const VideoInfo& info() const;
  double duration() const;  // seconds
  // True once nothing more will come: the end of a non-looping video was reached and every
  // frame taken, or decoding stopped with an error.
  bool finished() const;
  // Empty while all is well; set by a failed Open or a decode error.
  std::string error() const;

 private:
  struct State;
  bool Take(std::vector<Color32>& pixels, int& index, bool wait);

  std::unique_ptr<State> state_;
};

}  // namespace engine
