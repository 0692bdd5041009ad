#pragma once
// The whole engine log of one run, every severity, in a file (marudo3d.log in the data folder),
// whatever reaches stderr. Started afresh each run; each line is flushed as it is written, so a
// crash keeps everything before it. Lines may come from any thread.
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace app {

class LogFile {
 public:
  // When the file cannot be written the run goes on without it, after one logged error.
  explicit LogFile(const std::filesystem::path& path);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  bool open() const { return sink_ != 0; }

 private:
  // Shared with the sink, because a thread that copied the sink list may still call it after
  // the sink was removed; the file closes with the last holder.
  struct Target {
    std::mutex mutex;
    std::FILE* file = nullptr;
    ~Target() {
      if (file != nullptr) std::fclose(file);
    }
  };
  int sink_ = 0;
};

}  // namespace app
