/*
 * Runs playback as a small state machine driven by Update: Prepare and Play set request flags, and
 * Update then opens the file, starts it or moves the clock. Advance reads frames until frame_ has
 * caught up with time_, and Present copies the last one read into a texture. Events are raised in
 * the middle of this work and their handlers may call back into the player, so Update and Advance
 * check the state again before going on.
 */
#include "engine/render/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"

namespace engine {
namespace {

VideoDecoderFactory& Factory() {
  static VideoDecoderFactory factory;
  return factory;
}

std::string PathOf(const std::string& url) {
  constexpr std::string_view kFileScheme = "file://";
  if (url.rfind(kFileScheme, 0) == 0) return url.substr(kFileScheme.size());
  return url;
}

}  // namespace

void VideoPlayer::SetDecoderFactory(VideoDecoderFactory factory) { Factory() = std::move(factory); }
bool VideoPlayer::HasDecoderFactory() { return static_cast<bool>(Factory()); }

void VideoPlayer::SetUrl(std::string url) {
  if (url == url_) return;
  // Read before Close clears playing_. A paused video counts as wanted too, so its replacement
  // starts unpaused.
  const bool wanted = playRequested_ || playing_;
  Close();
  url_ = std::move(url);
  if (wanted) {
    Play();
  } else if (playOnAwake) {
    awaitingAutoPlay_ = true;
  }
}

void VideoPlayer::Prepare() {
  if (isPrepared()) return;
  prepareRequested_ = true;
}

void VideoPlayer::Play() {
  awaitingAutoPlay_ = false;
  paused_ = false;
  playRequested_ = true;
  if (!isPrepared()) prepareRequested_ = true;
}

void VideoPlayer::Pause() {
  if (playing_) paused_ = true;
}

void VideoPlayer::Stop() {
  Close();
  prepareRequested_ = false;
  playRequested_ = false;
  awaitingAutoPlay_ = false;
}

// Leaves the request flags and ownTexture_ alone: the last picture stays, and callers decide which
// requests to drop.
void VideoPlayer::Close() {
  decoder_.reset();
  info_ = VideoInfo{};
  playing_ = false;
  paused_ = false;
  frame_ = -1;
  time_ = 0.0;
}

// The decision waits for the first Update, so that a host may still switch playOnAwake off or
// give the URL right after adding the player.
void VideoPlayer::OnEnable() { awaitingAutoPlay_ = true; }

void VideoPlayer::OnDisable() { Stop(); }

std::shared_ptr<Texture2D> VideoPlayer::texture() const {
  if (renderMode == VideoRenderMode::RenderTexture && targetTexture) return targetTexture->colorBuffer();
  return ownTexture_;
}

void VideoPlayer::Fail(const std::string& why) {
  // Cleared before the event, so that a Play called by an errorReceived handler stands and is
  // tried at the next Update.
  prepareRequested_ = false;
  playRequested_ = false;
  Close();
  if (errorReceived.empty()) Debug::LogError(why, this);
  errorReceived.Invoke(*this, why);
}

void VideoPlayer::OpenNow() {
  if (source != VideoSource::Url) {
    Fail("VideoPlayer on '" + name() + "': no video clip is set; set source to Url and give a url");
    return;
  }
  if (url_.empty()) {
    Fail("VideoPlayer on '" + name() + "': the url is empty; call SetUrl before Prepare or Play");
    return;
  }
  if (!Factory()) {
    Fail("VideoPlayer on '" + name() + "': no video decoder is installed; call VideoPlayer::SetDecoderFactory before playing '" +
         url_ + "'");
    return;
  }
  std::unique_ptr<IVideoDecoder> decoder = Factory()();
  VideoOpenResult opened = decoder ? decoder->Open(PathOf(url_)) : VideoOpenResult{false, {}, "the decoder factory returned none"};
  if (!opened.ok) {
    Fail("VideoPlayer on '" + name() + "': cannot open '" + url_ + "': " + opened.error);
    return;
  }
  decoder_ = std::move(decoder);
  info_ = opened.info;
  // Written as a negation so that NaN is replaced too, not just zero and negative rates.
  if (!(info_.frameRate > 0.0)) info_.frameRate = 30.0;
  prepareRequested_ = false;
  frame_ = -1;
  time_ = 0.0;
  prepareCompleted.Invoke(*this);
}

void VideoPlayer::Update() {
  if (awaitingAutoPlay_) {
    if (!playOnAwake) {
      awaitingAutoPlay_ = false;
    } else if (!url_.empty() || source != VideoSource::Url) {
      Play();
    }
  }
  if (prepareRequested_ && !isPrepared()) OpenNow();
  if (!isPrepared()) return;
  if (playRequested_ && !playing_) {
    playing_ = true;
    paused_ = false;
    started.Invoke(*this);
    if (!playing_) return;  // a handler stopped it
    // At time 0 the wanted frame is 0, so the first picture is asked for without waiting another
    // Update.
    Advance(0.0);
    return;
  }
  if (playing_ && !paused_) Advance(static_cast<double>(Time::unscaledDeltaTime()) * playbackSpeed);
}

void VideoPlayer::Advance(double seconds) {
  if (seconds > 0.0) time_ += seconds;
  bool fresh = false;
  for (;;) {
    // At 30 frames per second, 0.1 s wants frame 3, so a player at frame -1 reads four frames. The
    // small addend keeps a product that rounding left just under a whole number from showing its
    // frame late.
    const auto wanted = static_cast<std::int64_t>(std::floor(time_ * info_.frameRate + 1e-9));
    if (frame_ >= wanted) break;
    const VideoFrameStatus status = decoder_->ReadFrame(decoded_);
    if (status == VideoFrameStatus::Ready) {
      ++frame_;
      fresh = true;
      continue;
    }
    // Time has already moved on, so a later call reads as many frames as it takes to catch up.
    if (status == VideoFrameStatus::NotReady) break;
    // The end of the video.
    const double played = static_cast<double>(frame_ + 1) / info_.frameRate;
    // Taken before the event, like played, because a handler's Stop resets frame_ and info_.
    const bool emptyPass = frame_ < 0;
    loopPointReached.Invoke(*this);
    if (!decoder_ || !playing_) return;  // a handler stopped or replaced the video
    // A pass without a single frame would loop for ever.
    if (!isLooping || emptyPass || !decoder_->Rewind()) {
      playing_ = false;
      playRequested_ = false;
      break;
    }
    // Carries the overshoot into the next pass: 90 frames at 30 per second last 3 s, so a time_ of
    // 3.02 goes on at 0.02.
    time_ = std::max(0.0, time_ - played);
    frame_ = -1;
  }
  if (fresh) Present();
}

void VideoPlayer::Present() {
  const int w = info_.width, h = info_.height;
  // A frame of the wrong size is dropped and the former picture stays, which keeps the indexing
  // below within decoded_.
  if (w <= 0 || h <= 0 || decoded_.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
  std::shared_ptr<Texture2D> target;
  if (renderMode == VideoRenderMode::RenderTexture) {
    if (!targetTexture) return;
    target = targetTexture->colorBuffer();
  } else {
    if (!ownTexture_) ownTexture_ = std::make_shared<Texture2D>(w, h, "VideoPlayer");
    if (ownTexture_->width() != w || ownTexture_->height() != h) ownTexture_->Resize(w, h);
    target = ownTexture_;
  }
  auto& pixels = target->MutablePixels();
  const int tw = target->width(), th = target->height();
  if (tw == w && th == h) {
    pixels = decoded_;
  } else {
    // Nearest sample: the picture fills the target whatever its size.
    for (int y = 0; y < th; ++y) {
      // Widened before multiplying so that large sizes do not overflow int. From 4 rows to 8,
      // target row 7 reads source row 28 / 8 = 3.
      const int sy = Mathf::Min(h - 1, static_cast<int>((static_cast<long long>(y) * h) / th));
      for (int x = 0; x < tw; ++x) {
        const int sx = Mathf::Min(w - 1, static_cast<int>((static_cast<long long>(x) * w) / tw));
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(x)] =
            decoded_[static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)];
      }
    }
  }
  target->Apply();
}

}  // namespace engine
