/*
 * Hands a list of cases to an external peer program and collects its answers. RunPeer writes the
 * cases to a file in a temporary folder, runs the peer with the paths of that file and of the
 * answer file, waits for it to end, and then parses one answer per line. Failures along the way
 * are thrown as std::runtime_error, and the folder is removed on those paths as well.
 */
#include "tests/framework/format_peer/format_peer_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace format_peer {
namespace {

// A private folder for the case and answer files, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    // mkdtemp replaces the XXXXXX in place, so the string must be writable and holds the real path
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "format-peer-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("format peer: cannot create a temporary folder: " +
                               std::string(std::strerror(errno)));
    }
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The argv pointers borrow from the by-value strings, which live until the child has been waited
// for. The program is started by path, without a PATH search.
int RunAndWait(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    throw std::runtime_error("format peer: cannot start " + arguments[0] + ": " +
                             std::strerror(error));
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR means waiting again.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("format peer: lost the peer process");
  }
  // Death by signal is reported as 128 plus its number, so signal 9 gives 137 and cannot pass for
  // success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::vector<Answer> RunPeer(const std::string& mono, const std::string& program,
                            const std::vector<FormatCase>& cases) {
  // Declared before the answer stream, so that stream is closed before the folder is removed.
  const TemporaryFolder folder;
  const std::filesystem::path casesPath = folder.Path() / "cases.txt";
  const std::filesystem::path answersPath = folder.Path() / "answers.txt";
  {
    // The enclosing block closes this stream, flushing the cases before the peer starts.
    std::ofstream file(casesPath, std::ios::binary);
    for (const FormatCase& formatCase : cases) file << formatCase.Line() << '\n';
    if (!file) throw std::runtime_error("format peer: cannot write " + casesPath.string());
  }
  const int status = RunAndWait({mono, program, casesPath.string(), answersPath.string()});
  if (status != 0) {
    throw std::runtime_error("format peer: " + program + " exited with status " +
                             std::to_string(status));
  }
  std::ifstream file(answersPath, std::ios::binary);
  std::vector<Answer> answers;
  std::string line;
  while (std::getline(file, line)) answers.push_back(ParseAnswer(line));
  // Callers match answers to cases by index, so the counts must agree. An answer file that cannot
  // be opened yields no lines and is also caught here when there are cases.
  if (answers.size() != cases.size()) {
    throw std::runtime_error("format peer: " + std::to_string(cases.size()) + " cases but " +
                             std::to_string(answers.size()) + " answers");
  }
  return answers;
}

}  // namespace format_peer
