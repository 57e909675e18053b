// One recording's file: H.264 video and AAC sound in a fragmented MP4, written by FFmpeg's
// libraries on a worker thread. The frame loop only copies pixels and samples into room made at
// Open (a fixed number of frame slots and a ring of sound); when the encoder falls behind, a frame
// that finds no free slot is dropped and counted, and the game never waits. Each second of video
// starts a fragment that is flushed to disk, so a killed process leaves a file that plays up to
// its last whole second. A write that fails (disk full, folder gone) cuts the file back to its
// last whole fragment, or removes it when none was finished, and the writer reports Failed().
// Owns the worker, the FFmpeg contexts (on the worker) and the buffers. Main thread: Open, the
// frame calls, Finish, Poll; the worker: everything FFmpeg.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct Mp4Options {
  std::string path;
  int width = 0, height = 0;  // even; the picture handed over has exactly this size
  int fps = 30;
  int sampleRate = 48000;  // stereo float from the mixer
  std::map<std::string, std::string> metadata;
  int queueFrames = 8;        // frame slots between the loop and the encoder
  double audioSeconds = 2.0;  // the sound ring's length
};

class Mp4Writer {
 public:
  Mp4Writer() = default;
  ~Mp4Writer();  // finishes and waits (the process's end)
  Mp4Writer(const Mp4Writer&) = delete;
  Mp4Writer& operator=(const Mp4Writer&) = delete;

  // Makes the room and starts the worker, which opens the file. Never fails here: a file that
  // cannot be opened shows as Failed() a little later.
  void Open(const Mp4Options& options);

  // Main thread. A free frame slot (width x height RGBA, rows top first), or null when the
  // encoder is behind: that frame is dropped and counted. Commit hands it over as frame `index`
  // (frames between the last index and this one repeat the last picture).
  uint8_t* BeginFrame();
  void CommitFrame(int64_t index);
  // Interleaved stereo samples; what does not fit the ring is dropped and counted.
  void AddAudio(const float* samples, size_t frames);
  // No more frames: the worker encodes what is queued, writes the end and closes the file.
  void Finish();
  // True once the worker has ended (finished, or failed); then Join() does not wait.
  bool Done() const { return done_.load(); }
  void Join();

  bool Failed() const { return failed_.load(); }
  const std::string& Error() const { return error_; }  // after Done()
  int64_t FramesDropped() const { return dropped_.load(); }
  int64_t FramesEncoded() const { return encoded_.load(); }
  // Frames in the file, a picture held for a late one included: the clip's length in frames.
  int64_t FramesWritten() const { return written_.load(); }
  // Pictures the caller could not read in time (told at the stop), kept with the clip's counts.
  void NoteLatePictures(int64_t n) { late_ = n; }
  int64_t LatePictures() const { return late_; }
  int64_t SamplesDropped() const { return samplesDropped_.load(); }
  // The first and the latest encoded pictures (RGBA, rows top first); read after Done(), or the
  // latest under LatestLock() while running.
  const std::vector<uint8_t>& FirstPicture() const { return first_; }
  std::vector<uint8_t>& LatestPicture() { return latest_; }
  std::mutex& LatestLock() { return latestMutex_; }
  const Mp4Options& Options() const { return options_; }

 private:
  void Work();

  Mp4Options options_;
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // Frame slots: free ones and queued ones (in order), as indices into frames_.
  std::vector<std::vector<uint8_t>> frames_;
  std::vector<int> free_, queued_;
  std::vector<int64_t> indexOf_;
  int filling_ = -1;
  // The sound ring, interleaved stereo.
  std::vector<float> audio_;
  size_t audioRead_ = 0, audioCount_ = 0;
  bool finishing_ = false;

  std::vector<uint8_t> first_, latest_;
  std::mutex latestMutex_;
  std::string error_;
  std::atomic<bool> done_{false}, failed_{false};
  std::atomic<int64_t> dropped_{0}, encoded_{0}, written_{0}, samplesDropped_{0};
  int64_t late_ = 0;
};

// Rewrites a finished clip's metadata (the share's "name" and "score") into a copy of the file
// and puts the copy in its place; the pictures and sound are copied, not encoded again. Blocking:
// for a worker thread. False with the reason in *error.
bool RewriteMp4Metadata(const std::string& path, const std::map<std::string, std::string>& metadata,
                        std::string* error);

}  // namespace engine
