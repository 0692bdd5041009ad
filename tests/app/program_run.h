/*
 * Builds an environment and an argument list, spawns the program with stdout and stderr sent to
 * files, waits for it and reads the files back. The parent's environment is the base and the
 * requested changes are laid over it, so the test process itself is never altered. The call blocks
 * until the child ends and sets no time limit.
 */
#pragma once
// Runs the marudo3d program as a child process with chosen arguments and environment changes,
// and answers its exit code and everything it wrote to stdout and stderr.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

// POSIX leaves this declaration to the program that uses it.
extern char** environ;

namespace apptest {

struct ProgramRun {
  int exitCode = -1;  // -1: did not exit normally
  std::string out;
  std::string err;

  // Empty text gives no lines, and a final newline adds no empty one.
  std::vector<std::string> ErrLines() const {
    std::vector<std::string> lines;
    std::istringstream stream(err);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
  }
};

// Environment changes: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

inline ProgramRun RunProgram(const std::vector<std::string>& args, const EnvChanges& changes,
                             const std::filesystem::path& scratch) {
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const auto equals = text.find('=');
    // Splits at the first equals sign, so "A=b=c" keeps the value "b=c".
    if (equals != std::string::npos) env[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value) env[name] = *value;
    else env.erase(name);
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  // Holds pointers into envText, which must therefore not grow or change from here until the
  // spawn. The same holds for argv and argText.
  std::vector<char*> envp;
  for (auto& text : envText) envp.push_back(text.data());
  // The spawn call finds the end of the list by this null.
  envp.push_back(nullptr);

  std::vector<std::string> argText = {MARUDO3D_PROGRAM};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& text : argText) argv.push_back(text.data());
  argv.push_back(nullptr);

  std::filesystem::create_directories(scratch);
  const auto outPath = scratch / "stdout.txt";
  const auto errPath = scratch / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Truncating keeps the output of an earlier run in the same folder out of this result.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ProgramRun run;
  pid_t child = 0;
  // Returns an error number instead of setting errno; on failure exitCode stays -1.
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    // A child ended by a signal has no exit code and also leaves -1.
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = testsupport::ReadFile(outPath);
  run.err = testsupport::ReadFile(errPath);
  return run;
}

}  // namespace apptest
