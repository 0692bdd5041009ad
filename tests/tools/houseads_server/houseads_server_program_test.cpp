// The houseads_server program as a tester starts it: port 0, the address it printed, a queue
// request, then SIGTERM ends it cleanly with the request in its event log.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/platform/scoped_temp_dir.h"
#include "tests/support/test_files.h"

// Handed to posix_spawn so that the child gets this process's environment.
extern char** environ;

namespace {

// Reads the child's output up to the first newline.
std::string ReadLine(int fd) {
  // Reads byte by byte so that nothing after the newline is taken from the pipe. It also stops at
  // the end of the stream, so a child that exits early yields a short or empty line.
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

TEST(HouseAdsServerProgram, PrintsItsAddressServesAndStopsCleanlyOnSigterm) {
  platform_test::ScopedTempDir folder;
  const std::string log = folder / "events.jsonl";
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output goes into the pipe, and the child closes the reading end it does
  // not need.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> arguments = {HOUSEADS_SERVER_PROGRAM, "0", "--log", log};
  std::vector<char*> argv;
  // These pointers refer into the strings of arguments, so that vector must stay unchanged until
  // the spawn. The list has to end with a null pointer.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, HOUSEADS_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  // The parent has closed its own writing end by now; otherwise the read would never see the end
  // of the stream if the child died silently.
  const std::string first = ReadLine(out[0]);
  std::smatch match;
  // Remembered here and asserted only after the child has been stopped and reaped, so an
  // unexpected first line does not leave a server running.
  const bool printed = std::regex_match(first, match, std::regex(R"(houseads_server: listening on http://127\.0\.0\.1:(\d+))"));
  if (printed) {
    httplib::Client client("127.0.0.1", std::stoi(match[1]));
    const auto answer = client.Post(
        "/api/queue", R"({"idfa": "", "app_id": "com.StudioPennow.Marudo3D", "ad_units": ["interstitial"]})",
        "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_FALSE(nlohmann::json::parse(answer->body)["ad_units"]["interstitial"].empty());
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ::close(out[0]);
  ASSERT_TRUE(printed) << "first line: " << first;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  // Parsing the whole file as one value works only if it holds exactly one line, the single
  // request made above.
  const auto line = nlohmann::json::parse(testsupport::ReadFile(log));
  EXPECT_EQ(line["event"], "queue");
  EXPECT_EQ(line["status"], 200);
  EXPECT_EQ(line["idfa"], "empty");
}

}  // namespace
