// The recording's file, written on a worker thread with FFmpeg (libx264 when present, else the
// library's own H.264 encoder; the native AAC encoder).
#include "engine/recording/internal/mp4_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

// A keyframe each second, and each keyframe opens a fragment: a cut file loses at most a second.
const char* const kMovFlags = "frag_keyframe+empty_moov+default_base_moof+use_metadata_tags";

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Everything FFmpeg for one file; lives on the worker's stack.
struct Encoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  SwsContext* scale = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;
  int64_t samplesWritten = 0;
  int64_t headerBytes = 0, goodBytes = 0;  // the file up to its last whole fragment
  bool fileOpen = false;
  std::string error;

  ~Encoder() {
    sws_freeContext(scale);
    av_frame_free(&picture);
    av_frame_free(&sound);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format) {
      if (fileOpen) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  bool Fail(const std::string& what, int code) {
    error = what + (code ? " (" + AvError(code) + ")" : "");
    return false;
  }

  bool Open(const Mp4Options& o) {
    int rc = avformat_alloc_output_context2(&format, nullptr, "mp4", o.path.c_str());
    if (rc < 0 || !format) return Fail("the MP4 writer cannot start", rc);

    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264) h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!h264) return Fail("no H.264 encoder in this FFmpeg", 0);
    video = avcodec_alloc_context3(h264);
    video->width = o.width;
    video->height = o.height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->time_base = {1, o.fps};
    video->framerate = {o.fps, 1};
    video->gop_size = o.fps;
    video->max_b_frames = 0;
    video->thread_count = 1;  // the recording's one worker; the game keeps the other cores
    if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* videoOptions = nullptr;
    if (std::strcmp(h264->name, "libx264") == 0) {
      av_dict_set(&videoOptions, "preset", "veryfast", 0);
      av_dict_set(&videoOptions, "tune", "zerolatency", 0);
      av_dict_set(&videoOptions, "crf", "23", 0);
      // Keyframes only on the second, so every fragment is one whole second of the clip.
      av_dict_set(&videoOptions, "x264-params", "scenecut=0", 0);
    }
    rc = avcodec_open2(video, h264, &videoOptions);
    av_dict_free(&videoOptions);
    if (rc < 0) return Fail("the H.264 encoder cannot start", rc);

    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!aac) return Fail("no AAC encoder in this FFmpeg", 0);
    audio = avcodec_alloc_context3(aac);
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->sample_rate = o.sampleRate;
    av_channel_layout_default(&audio->ch_layout, 2);
    audio->bit_rate = 128000;
    audio->time_base = {1, o.sampleRate};
    if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    rc = avcodec_open2(audio, aac, nullptr);
    if (rc < 0) return Fail("the AAC encoder cannot start", rc);

    videoStream = avformat_new_stream(format, nullptr);
    audioStream = avformat_new_stream(format, nullptr);
    if (!videoStream || !audioStream) return Fail("the MP4 writer cannot add its streams", 0);
    avcodec_parameters_from_context(videoStream->codecpar, video);
    avcodec_parameters_from_context(audioStream->codecpar, audio);
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = {o.fps, 1};
    audioStream->time_base = audio->time_base;
    for (const auto& [key, value] : o.metadata) av_dict_set(&format->metadata, key.c_str(), value.c_str(), 0);

    rc = avio_open(&format->pb, o.path.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) return Fail("cannot create " + o.path, rc);
    fileOpen = true;
    AVDictionary* muxOptions = nullptr;
    av_dict_set(&muxOptions, "movflags", kMovFlags, 0);
    rc = avformat_write_header(format, &muxOptions);
    av_dict_free(&muxOptions);
    if (rc < 0) return Fail("cannot write the start of " + o.path, rc);
    avio_flush(format->pb);
    if (format->pb->error < 0) return Fail("cannot write the start of " + o.path, format->pb->error);
    headerBytes = goodBytes = avio_tell(format->pb);

    scale = sws_getContext(o.width, o.height, AV_PIX_FMT_RGBA, o.width, o.height, AV_PIX_FMT_YUV420P, SWS_POINT,
                           nullptr, nullptr, nullptr);
    picture = av_frame_alloc();
    sound = av_frame_alloc();
    packet = av_packet_alloc();
    if (!scale || !picture || !sound || !packet) return Fail("out of memory for the recording", 0);
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = o.width;
    picture->height = o.height;
    if ((rc = av_frame_get_buffer(picture, 0)) < 0) return Fail("out of memory for the recording", rc);
    sound->format = AV_SAMPLE_FMT_FLTP;
    sound->nb_samples = audio->frame_size > 0 ? audio->frame_size : 1024;
    sound->sample_rate = o.sampleRate;
    av_channel_layout_default(&sound->ch_layout, 2);
    if ((rc = av_frame_get_buffer(sound, 0)) < 0) return Fail("out of memory for the recording", rc);
    return true;
  }

  // Every packet the encoder has ready goes into the file; a keyframe first closes the fragment
  // before it, flushed to disk, so the file is whole up to there.
  bool Drain(AVCodecContext* codec, AVStream* stream) {
    for (;;) {
      int rc = avcodec_receive_packet(codec, packet);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return Fail("the encoder failed", rc);
      const bool cut = codec == video && (packet->flags & AV_PKT_FLAG_KEY) && packet->pts > 0;
      if (cut && !Flush()) return false;
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      rc = av_interleaved_write_frame(format, packet);
      if (rc < 0 || format->pb->error < 0) return Fail("cannot write the recording", rc < 0 ? rc : format->pb->error);
    }
  }

  bool Flush() {
    int rc = av_interleaved_write_frame(format, nullptr);
    if (rc >= 0) rc = av_write_frame(format, nullptr);  // the MP4 muxer ends its fragment here
    avio_flush(format->pb);
    if (rc < 0 || format->pb->error < 0) return Fail("cannot write the recording", rc < 0 ? rc : format->pb->error);
    goodBytes = avio_tell(format->pb);
    return true;
  }

  bool EncodePicture(const uint8_t* rgba, int width, int height, int64_t index) {
    int rc = av_frame_make_writable(picture);
    if (rc < 0) return Fail("out of memory for the recording", rc);
    const uint8_t* src[1] = {rgba};
    const int stride[1] = {width * 4};
    sws_scale(scale, src, stride, 0, height, picture->data, picture->linesize);
    return SendPicture(index);
  }

  bool SendPicture(int64_t index) {
    picture->pts = index;
    int rc = avcodec_send_frame(video, picture);
    if (rc < 0) return Fail("the video encoder failed", rc);
    return Drain(video, videoStream);
  }

  // One AAC frame from `count` interleaved frames (the rest silence, at the very end).
  bool EncodeSound(const float* interleaved, int count) {
    int rc = av_frame_make_writable(sound);
    if (rc < 0) return Fail("out of memory for the recording", rc);
    auto* left = reinterpret_cast<float*>(sound->data[0]);
    auto* right = reinterpret_cast<float*>(sound->data[1]);
    for (int i = 0; i < sound->nb_samples; ++i) {
      left[i] = i < count ? interleaved[2 * i] : 0.0f;
      right[i] = i < count ? interleaved[2 * i + 1] : 0.0f;
    }
    sound->pts = samplesWritten;
    samplesWritten += sound->nb_samples;
    rc = avcodec_send_frame(audio, sound);
    if (rc < 0) return Fail("the sound encoder failed", rc);
    return Drain(audio, audioStream);
  }

  bool End() {
    if (avcodec_send_frame(video, nullptr) < 0 || !Drain(video, videoStream)) return false;
    if (avcodec_send_frame(audio, nullptr) < 0 || !Drain(audio, audioStream)) return false;
    int rc = av_write_trailer(format);
    avio_flush(format->pb);
    if (rc < 0 || format->pb->error < 0) return Fail("cannot write the end of the recording", rc);
    goodBytes = avio_tell(format->pb);
    return true;
  }

  // After a failed write: the file is cut back to its last whole fragment, or removed.
  void Salvage(const std::string& path) {
    if (fileOpen) {
      avio_closep(&format->pb);
      fileOpen = false;
    }
    if (goodBytes > headerBytes) {
      if (truncate(path.c_str(), goodBytes) == 0) return;
    }
    std::remove(path.c_str());
  }
};

}  // namespace

Mp4Writer::~Mp4Writer() {
  Finish();
  Join();
}

void Mp4Writer::Open(const Mp4Options& options) {
  options_ = options;
  const size_t bytes = static_cast<size_t>(options.width) * options.height * 4;
  frames_.assign(static_cast<size_t>(std::max(1, options.queueFrames)), std::vector<uint8_t>(bytes));
  free_.clear();
  queued_.clear();
  free_.reserve(frames_.size());
  queued_.reserve(frames_.size());
  for (int i = 0; i < static_cast<int>(frames_.size()); ++i) free_.push_back(i);
  indexOf_.assign(frames_.size(), 0);
  audio_.assign(static_cast<size_t>(options.audioSeconds * options.sampleRate) * 2, 0.0f);
  first_.clear();
  latest_.assign(bytes, 0);
  first_.reserve(bytes);
  worker_ = std::thread([this] { Work(); });
}

uint8_t* Mp4Writer::BeginFrame() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (finishing_ || filling_ >= 0) return nullptr;
  if (free_.empty()) {
    dropped_.fetch_add(1);
    return nullptr;
  }
  filling_ = free_.back();
  free_.pop_back();
  return frames_[static_cast<size_t>(filling_)].data();
}

void Mp4Writer::CommitFrame(int64_t index) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (filling_ < 0) return;
  indexOf_[static_cast<size_t>(filling_)] = index;
  queued_.push_back(filling_);
  filling_ = -1;
  wake_.notify_one();
}

void Mp4Writer::AddAudio(const float* samples, size_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (finishing_ || audio_.empty()) return;
  const size_t capacity = audio_.size() / 2;
  const size_t room = capacity - audioCount_;
  const size_t take = std::min(room, frames);
  if (take < frames) samplesDropped_.fetch_add(static_cast<int64_t>(frames - take));
  size_t write = (audioRead_ + audioCount_) % capacity;
  for (size_t i = 0; i < take; ++i) {
    audio_[write * 2] = samples[i * 2];
    audio_[write * 2 + 1] = samples[i * 2 + 1];
    write = write + 1 == capacity ? 0 : write + 1;
  }
  audioCount_ += take;
  if (audioCount_ >= 1024) wake_.notify_one();
}

void Mp4Writer::Finish() {
  std::lock_guard<std::mutex> lock(mutex_);
  finishing_ = true;
  wake_.notify_one();
}

void Mp4Writer::Join() {
  if (worker_.joinable()) worker_.join();
}

void Mp4Writer::Work() {
  // The libraries' own chatter (the encoder's statistics) stays out of the game's output; a
  // failure is told in one line of ours, with the library's reason.
  av_log_set_level(AV_LOG_QUIET);
  Encoder e;
  bool ok = e.Open(options_);
  const int width = options_.width, height = options_.height;
  const size_t capacity = audio_.size() / 2;
  std::vector<float> chunk(static_cast<size_t>(e.sound ? e.sound->nb_samples : 1024) * 2);
  const int chunkFrames = static_cast<int>(chunk.size() / 2);
  int64_t lastIndex = -1;
  for (;;) {
    int slot = -1;
    int audioFrames = 0;
    bool finishing = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] {
        return finishing_ || !queued_.empty() || audioCount_ >= static_cast<size_t>(chunkFrames) || !ok;
      });
      finishing = finishing_;
      if (!queued_.empty()) {
        slot = queued_.front();
        queued_.erase(queued_.begin());
      }
      // The sound goes in whole encoder frames; the last part only at the end.
      if (audioCount_ >= static_cast<size_t>(chunkFrames) || (finishing && slot < 0 && audioCount_ > 0)) {
        audioFrames = static_cast<int>(std::min(audioCount_, static_cast<size_t>(chunkFrames)));
        for (int i = 0; i < audioFrames; ++i) {
          const size_t at = (audioRead_ + static_cast<size_t>(i)) % capacity;
          chunk[static_cast<size_t>(i) * 2] = audio_[at * 2];
          chunk[static_cast<size_t>(i) * 2 + 1] = audio_[at * 2 + 1];
        }
        audioRead_ = (audioRead_ + static_cast<size_t>(audioFrames)) % capacity;
        audioCount_ -= static_cast<size_t>(audioFrames);
      }
    }
    if (!ok) break;
    if (audioFrames > 0) ok = e.EncodeSound(chunk.data(), audioFrames);
    if (ok && slot >= 0) {
      const std::vector<uint8_t>& pixels = frames_[static_cast<size_t>(slot)];
      const int64_t index = indexOf_[static_cast<size_t>(slot)];
      // A frame that came late leaves a hole in the clip's steady 30 a second: the last
      // picture holds for it (a second at most), as a player would show it anyway.
      if (lastIndex >= 0) {
        for (int64_t i = lastIndex + 1; ok && i < index && i < lastIndex + options_.fps; ++i) {
          ok = e.SendPicture(i);
          written_.fetch_add(1);
        }
      }
      if (ok && index > lastIndex) {
        ok = e.EncodePicture(pixels.data(), width, height, index);
        lastIndex = index;
        encoded_.fetch_add(1);
        written_.fetch_add(1);
        if (first_.empty()) first_.assign(pixels.begin(), pixels.end());
        std::lock_guard<std::mutex> lock(latestMutex_);
        std::copy(pixels.begin(), pixels.end(), latest_.begin());
      }
      std::lock_guard<std::mutex> lock(mutex_);
      free_.push_back(slot);
    }
    if (finishing && slot < 0 && audioFrames == 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (queued_.empty() && audioCount_ == 0) break;
    }
  }
  if (ok) ok = e.End();
  if (!ok) {
    e.Salvage(options_.path);
    error_ = e.error;
    failed_.store(true);
  }
  done_.store(true);
}

bool RewriteMp4Metadata(const std::string& path, const std::map<std::string, std::string>& metadata,
                        std::string* error) {
  const std::string temporary = path + ".part";
  AVFormatContext* in = nullptr;
  AVFormatContext* out = nullptr;
  AVPacket* packet = av_packet_alloc();
  int rc = avformat_open_input(&in, path.c_str(), nullptr, nullptr);
  bool ok = rc >= 0 && (rc = avformat_find_stream_info(in, nullptr)) >= 0;
  if (ok) ok = (rc = avformat_alloc_output_context2(&out, nullptr, "mp4", temporary.c_str())) >= 0;
  for (unsigned i = 0; ok && i < in->nb_streams; ++i) {
    AVStream* s = avformat_new_stream(out, nullptr);
    ok = s && (rc = avcodec_parameters_copy(s->codecpar, in->streams[i]->codecpar)) >= 0;
    if (ok) {
      s->time_base = in->streams[i]->time_base;
      s->avg_frame_rate = in->streams[i]->avg_frame_rate;
      s->codecpar->codec_tag = 0;
    }
  }
  if (ok) {
    av_dict_copy(&out->metadata, in->metadata, 0);
    for (const auto& [key, value] : metadata) av_dict_set(&out->metadata, key.c_str(), value.c_str(), 0);
    ok = (rc = avio_open(&out->pb, temporary.c_str(), AVIO_FLAG_WRITE)) >= 0;
  }
  if (ok) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", kMovFlags, 0);
    ok = (rc = avformat_write_header(out, &options)) >= 0;
    av_dict_free(&options);
  }
  while (ok && av_read_frame(in, packet) >= 0) {
    AVStream* from = in->streams[packet->stream_index];
    AVStream* to = out->streams[packet->stream_index];
    av_packet_rescale_ts(packet, from->time_base, to->time_base);
    packet->pos = -1;
    ok = (rc = av_interleaved_write_frame(out, packet)) >= 0;
    av_packet_unref(packet);
  }
  if (ok) ok = (rc = av_write_trailer(out)) >= 0;
  if (out && out->pb) avio_closep(&out->pb);
  avformat_free_context(out);
  avformat_close_input(&in);
  av_packet_free(&packet);
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temporary.c_str());
    if (error) *error = "cannot write the metadata of " + path + (rc < 0 ? " (" + AvError(rc) + ")" : "");
  }
  return ok;
}

}  // namespace engine
