/*
 * Plays a local video file through FFmpeg on a worker thread that reads packets, decodes them,
 * converts each picture to bottom-up RGBA and puts it into a bounded queue, from which the caller
 * takes frames in order. Open prepares the FFmpeg objects and starts the worker, and Close stops
 * and joins it before freeing them, so the two sides don't use those objects at the same time. One
 * mutex guards the queue, the recycled buffers, the flags and the error text, and one condition
 * variable wakes either side. Stop and rewind are requests set by the caller, while an ended pass
 * or a failure is reported back by the worker.
 */
#include "engine/render/video/ffmpeg_video_decoder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

static_assert(sizeof(Color32) == 4, "frames are written as packed RGBA bytes");

// Row alignment and tail padding of the converter's output, in bytes: wider than any vector
// unit libswscale uses.
constexpr std::size_t kConvertAlign = 64;

// av_strerror fills in a generic message even for a code it doesn't know, so the result is
// readable either way.
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Every failure reaches the caller as error() text; FFmpeg's own stderr chatter would only
// repeat it, from a worker thread, in the middle of the game's log.
void QuietFfmpegLog() {
  // The log level is global to the process, so this also quiets other users of FFmpeg in the
  // program. It is set once, on the first Open.
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

// What a worker step tells its caller. Interrupted means a stop or rewind is pending and Run must
// go back to the top of its loop to act on it; Failed means Fail has already stored the reason and
// the worker must end.
enum class Outcome { Ok, Interrupted, Failed };

}  // namespace

// Everything the worker and the caller share. While the worker runs, queue, spare, stop, rewind,
// ended and error are touched only under the mutex; info is read without it because it is filled
// before the thread starts and reset after the join.
struct FfmpegVideoDecoder::State {
  struct Frame {
    std::vector<Color32> pixels;
    int index = 0;
  };

  // FFmpeg objects: used by the worker while it runs, by Open and Close only while it does not.
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  // The converter writes whole vector registers, past the end of a row whose byte width is no
  // multiple of its vector size, so it writes into this padded buffer and rows are copied out.
  std::vector<std::uint8_t> converted;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int streamIndex = -1;
  // In the stream's own time base, the unit av_seek_frame expects when it is given a stream index.
  std::int64_t startTimestamp = 0;
  VideoInfo info;
  double duration = 0.0;
  // Atomic because the caller may change it at any moment and the worker reads it without the
  // mutex.
  std::atomic<bool> loop{false};
  bool open = false;

  std::thread worker;
  mutable std::mutex mutex;
  std::condition_variable changed;  // queue, flags: waited on by both sides
  std::deque<Frame> queue;
  std::vector<std::vector<Color32>> spare;  // recycled pixel buffers
  bool stop = false;
  bool rewind = false;
  bool ended = false;
  std::string error;

  ~State() { Release(); }

  // Needs the worker to be stopped or not yet started. Each pointer ends up null, so it can run
  // again after a half-finished Open, in Close and in the destructor.
  void Release() {
    sws_freeContext(scaler);
    scaler = nullptr;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    streamIndex = -1;
  }

  // Call with the mutex held. Keeps at most kQueueCapacity + 1 buffers; a further one is simply
  // freed.
  void Recycle(std::vector<Color32>&& pixels) {
    if (spare.size() <= kQueueCapacity) spare.push_back(std::move(pixels));
  }

  // Takes the mutex itself, so the caller must not hold it. The first error wins, and setting
  // ended releases a TakeFrame that would otherwise wait for a frame that never comes.
  void Fail(const std::string& why) {
    {
      std::lock_guard lock(mutex);
      if (error.empty()) error = why;
      ended = true;
    }
    changed.notify_all();
  }

  // The flush is needed after the seek: it drops frames left from the old position and takes the
  // decoder out of the end-of-stream state, in which it accepts no more packets.
  bool SeekToStart() {
    const int result = av_seek_frame(format, streamIndex, startTimestamp, AVSEEK_FLAG_BACKWARD);
    if (result < 0) {
      Fail("FfmpegVideoDecoder: cannot seek back to the start of the video (" + AvError(result) + ")");
      return false;
    }
    avcodec_flush_buffers(codec);
    return true;
  }

  // Waits for room in the queue, converts the frame to bottom-up RGBA and queues it.
  Outcome Deliver(int index) {
    // Conversion runs without the mutex, so the caller can take queued frames meanwhile. Only this
    // thread adds to the queue, so the room found here is still there when the frame is pushed.
    std::vector<Color32> pixels;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return stop || rewind || queue.size() < kQueueCapacity; });
      if (stop || rewind) return Outcome::Interrupted;
      if (!spare.empty()) {
        pixels = std::move(spare.back());
        spare.pop_back();
      }
    }
    const int width = info.width;
    const int height = info.height;
    pixels.resize(std::size_t(width) * std::size_t(height));
    // Reuses the context while size and format stay the same and builds a new one if they change
    // mid-stream. The output always has the size in info.
    scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), width,
                                  height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr) {
      const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame->format));
      Fail("FfmpegVideoDecoder: cannot convert frames of pixel format " + std::string(name != nullptr ? name : "unknown") +
           " to RGBA");
      return Outcome::Failed;
    }
    const std::size_t rowBytes = std::size_t(width) * 4;
    // Rounds the row up to a multiple of 64: a width of 100 gives 400 bytes, and (400 + 63) / 64 *
    // 64 = 448.
    const std::size_t stride = (rowBytes + kConvertAlign - 1) / kConvertAlign * kConvertAlign;
    converted.resize(stride * std::size_t(height) + kConvertAlign);
    std::uint8_t* planes[4] = {converted.data(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(stride), 0, 0, 0};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    // Top row first out of the converter, bottom row first into the frame.
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixels.data());
    for (int row = 0; row < height; ++row) {
      std::memcpy(bytes + std::size_t(height - 1 - row) * rowBytes, converted.data() + std::size_t(row) * stride, rowBytes);
    }
    {
      // A stop or rewind may have arrived during the conversion. Checking again under the same
      // lock as the push keeps a frame from before a rewind out of the queue that Rewind has just
      // emptied.
      std::lock_guard lock(mutex);
      if (stop || rewind) {
        Recycle(std::move(pixels));
        return Outcome::Interrupted;
      }
      queue.push_back(Frame{std::move(pixels), index});
    }
    changed.notify_all();
    return Outcome::Ok;
  }

  // Delivers every frame the decoder has ready, since one packet may yield none or several. EAGAIN
  // means it wants another packet and EOF that it is fully flushed; both end the loop normally.
  // index advances only for frames that were queued.
  Outcome Drain(int& index) {
    for (;;) {
      const int result = avcodec_receive_frame(codec, frame);
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return Outcome::Ok;
      if (result < 0) {
        Fail("FfmpegVideoDecoder: a frame does not decode (" + AvError(result) + ")");
        return Outcome::Failed;
      }
      const Outcome delivered = Deliver(index);
      av_frame_unref(frame);
      if (delivered != Outcome::Ok) return delivered;
      ++index;
    }
  }

  // The worker's loop: each turn handles pending requests, then feeds one packet and drains its
  // frames. Seeking happens here and not in Rewind because only this thread may touch the FFmpeg
  // objects while it runs.
  void Run() {
    int index = 0;
    bool seek = false;
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (stop) return;
        if (rewind) {
          rewind = false;
          seek = true;
        }
      }
      if (seek) {
        if (!SeekToStart()) return;
        seek = false;
        // Numbering restarts with each pass, whether it began by looping or by a rewind.
        index = 0;
      }
      const int read = av_read_frame(format, packet);
      const bool endOfFile = read == AVERROR_EOF;
      if (read < 0 && !endOfFile) {
        Fail("FfmpegVideoDecoder: reading the file failed (" + AvError(read) + ")");
        return;
      }
      if (!endOfFile && packet->stream_index != streamIndex) {
        av_packet_unref(packet);
        continue;
      }
      // The null packet at the end flushes the frames the decoder still holds.
      const int sent = avcodec_send_packet(codec, endOfFile ? nullptr : packet);
      av_packet_unref(packet);
      if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF) {
        Fail("FfmpegVideoDecoder: the video does not decode (" + AvError(sent) + ")");
        return;
      }
      const Outcome drained = Drain(index);
      if (drained == Outcome::Failed) return;
      if (drained == Outcome::Interrupted || !endOfFile) continue;

      if (index == 0) {
        // Looping over a pass without frames would spin for ever.
        Fail("FfmpegVideoDecoder: the video holds no frame that decodes");
        return;
      }
      if (loop) {
        seek = true;
        continue;
      }
      // The thread parks here instead of returning, so that a later Rewind can start another pass
      // without reopening the file.
      std::unique_lock lock(mutex);
      ended = true;
      changed.notify_all();
      changed.wait(lock, [&] { return stop || rewind; });
    }
  }
};

FfmpegVideoDecoder::FfmpegVideoDecoder() : state_(std::make_unique<State>()) {}

FfmpegVideoDecoder::~FfmpegVideoDecoder() { Close(); }

bool FfmpegVideoDecoder::Open(const std::string& path, bool loop) {
  Close();
  QuietFfmpegLog();
  State& s = *state_;
  // Undoes a partly completed Open. open is still false at this point, so Take and Rewind refuse
  // to work.
  auto fail = [&](const std::string& why) {
    s.Release();
    s.error = "FfmpegVideoDecoder: cannot play '" + path + "': " + why;
    return false;
  };
  // With an error code the check doesn't throw; a path that cannot be examined is reported as
  // missing.
  std::error_code ignored;
  // Only local files: FFmpeg would also follow network URLs, on the calling thread.
  if (!std::filesystem::is_regular_file(path, ignored)) return fail("there is no such file");

  int result = avformat_open_input(&s.format, path.c_str(), nullptr, nullptr);
  if (result < 0) return fail(AvError(result));
  result = avformat_find_stream_info(s.format, nullptr);
  if (result < 0) return fail(AvError(result));
  const AVCodec* decoder = nullptr;
  s.streamIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (s.streamIndex < 0 || decoder == nullptr) {
    return fail(s.streamIndex == AVERROR_DECODER_NOT_FOUND ? "no decoder for its picture stream"
                                                             : "it holds no picture stream");
  }
  AVStream* stream = s.format->streams[s.streamIndex];
  s.codec = avcodec_alloc_context3(decoder);
  if (s.codec == nullptr) return fail("out of memory");
  result = avcodec_parameters_to_context(s.codec, stream->codecpar);
  if (result >= 0) {
    s.codec->thread_count = 4;
    result = avcodec_open2(s.codec, decoder, nullptr);
  }
  if (result < 0) return fail("its " + std::string(decoder->name) + " decoder does not start (" + AvError(result) + ")");
  if (s.codec->width <= 0 || s.codec->height <= 0) return fail("its picture has no size");
  s.packet = av_packet_alloc();
  s.frame = av_frame_alloc();
  if (s.packet == nullptr || s.frame == nullptr) return fail("out of memory");

  s.startTimestamp = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  s.info.width = s.codec->width;
  s.info.height = s.codec->height;
  const AVRational rate = av_guess_frame_rate(s.format, stream, nullptr);
  s.info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
  // The stream's duration counts in its time base, so 900900 units of 1/90000 s are 10.01 s. The
  // container's duration is the fallback, in units of 1/AV_TIME_BASE s.
  if (stream->duration != AV_NOPTS_VALUE) {
    s.duration = double(stream->duration) * av_q2d(stream->time_base);
  } else if (s.format->duration != AV_NOPTS_VALUE) {
    s.duration = double(s.format->duration) / AV_TIME_BASE;
  }
  // Without a count in the file it is estimated: 10 s at 29.97 frames per second gives 299.7,
  // rounded to 300. An unknown rate or duration gives 0.
  s.info.frameCount = stream->nb_frames > 0 ? stream->nb_frames : std::llround(s.duration * s.info.frameRate);

  s.loop = loop;
  s.stop = s.rewind = s.ended = false;
  s.error.clear();
  s.open = true;
  // Started last, because from here on the worker owns the FFmpeg objects and reads info without a
  // lock.
  s.worker = std::thread([&s] { s.Run(); });
  return true;
}

void FfmpegVideoDecoder::Close() {
  State& s = *state_;
  // The join must come before Release, which frees what the worker is using. The notification
  // wakes a worker waiting for queue room or parked at the end.
  if (s.worker.joinable()) {
    {
      std::lock_guard lock(s.mutex);
      s.stop = true;
    }
    s.changed.notify_all();
    s.worker.join();
  }
  s.Release();
  s.queue.clear();
  s.info = VideoInfo{};
  s.duration = 0.0;
  s.open = false;
  s.ended = false;
}

bool FfmpegVideoDecoder::isOpen() const { return state_->open; }

bool FfmpegVideoDecoder::TryTakeFrame(std::vector<Color32>& pixels, int& index) { return Take(pixels, index, false); }
bool FfmpegVideoDecoder::TakeFrame(std::vector<Color32>& pixels, int& index) { return Take(pixels, index, true); }

bool FfmpegVideoDecoder::Take(std::vector<Color32>& pixels, int& index, bool wait) {
  State& s = *state_;
  if (!s.open) return false;
  {
    std::unique_lock lock(s.mutex);
    // Frames queued before the end or a failure are still handed out; false comes only once the
    // queue is empty.
    if (wait) s.changed.wait(lock, [&] { return !s.queue.empty() || s.ended; });
    if (s.queue.empty()) return false;
    State::Frame& front = s.queue.front();
    // The swap avoids copying the picture: the caller's previous buffer goes back to the worker
    // for a later frame.
    pixels.swap(front.pixels);
    index = front.index;
    s.Recycle(std::move(front.pixels));
    s.queue.pop_front();
  }
  s.changed.notify_all();
  return true;
}

bool FfmpegVideoDecoder::Rewind() {
  State& s = *state_;
  if (!s.open) return false;
  {
    std::lock_guard lock(s.mutex);
    // After a failure the worker has returned, so nobody would act on the request.
    if (!s.error.empty()) return false;
    s.rewind = true;
    // Cleared so that TakeFrame waits for the new pass instead of reporting the end.
    s.ended = false;
    for (State::Frame& frame : s.queue) s.Recycle(std::move(frame.pixels));
    s.queue.clear();
  }
  s.changed.notify_all();
  return true;
}

void FfmpegVideoDecoder::SetLooping(bool loop) { state_->loop = loop; }
bool FfmpegVideoDecoder::looping() const { return state_->loop; }
const VideoInfo& FfmpegVideoDecoder::info() const { return state_->info; }
double FfmpegVideoDecoder::duration() const { return state_->duration; }

bool FfmpegVideoDecoder::finished() const {
  std::lock_guard lock(state_->mutex);
  return state_->ended && state_->queue.empty();
}

std::string FfmpegVideoDecoder::error() const {
  std::lock_guard lock(state_->mutex);
  return state_->error;
}

}  // namespace engine
