// Configuration nodes as a designer, a tester or a broken disk may leave them. The input is a
// node file and, after the first NUL byte, one extension of it; both go through the store into
// the "logger" node, which is then applied to a logger of its own. Besides crashes and
// sanitizer reports, two properties are checked:
//  - the shared JSON reader accepts exactly what the JSON library accepts, when it is nested
//    at most 64 deep, and reads it to the same document;
//  - a configuration the logger applies holds each category once, most specific first.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/platform/json_reader.h"
#include "framework/core/config_store.h"
#include "framework/core/log.h"
#include "framework/core/logger.h"
#include "framework/core/logger_configurator_config_node.h"

namespace {

namespace fs = std::filesystem;

fs::path g_root;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "config_json fuzz: property broken: %s\n", what);
    std::abort();
  }
}

std::size_t Depth(const nlohmann::json& document) {
  std::size_t deepest = 0;
  std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&document, 0}};
  while (!pending.empty()) {
    const auto [value, above] = pending.back();
    pending.pop_back();
    if (!value->is_structured()) continue;
    deepest = std::max(deepest, above + 1);
    for (const auto& child : *value) pending.emplace_back(&child, above + 1);
  }
  return deepest;
}

void CheckReaderAgainstTheLibrary(std::string_view text) {
  const auto read = engine::JsonReader::Parse(text);
  const nlohmann::json library = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  const bool libraryAccepts = !library.is_discarded() && Depth(library) <= 64;
  Check(read.ok() == libraryAccepts, "the reader and the library disagree on whether the text is JSON");
  if (read.ok()) {
    Check(*read.document == library, "the reader's document differs from the library's");
  } else {
    Check(!read.error.empty(), "a refused text has no error");
  }
}

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::size_t Segments(const std::string& category) {
  return static_cast<std::size_t>(std::count(category.begin(), category.end(), '.')) + 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetStderrEnabled(false);
  // The process's logger is made now, from the packaged node, not from the inputs.
  (void)Velmora::Log::AutogenerateCategories();
  const fs::path shm("/dev/shm");
  g_root = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
           ("marudo-config-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(g_root);
  Velmora::Config::ConfigStore::SetRoot(g_root);
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(g_root, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view node = input.substr(0, split);
  const std::string_view extension = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  CheckReaderAgainstTheLibrary(node);
  if (split != std::string_view::npos) CheckReaderAgainstTheLibrary(extension);

  Write(g_root / "logger.json", node);
  std::error_code ignored;
  fs::remove(g_root / "logger.ext.fuzz.json", ignored);
  if (split != std::string_view::npos) Write(g_root / "logger.ext.fuzz.json", extension);
  Velmora::Config::ConfigStore::ClearCache();

  using Velmora::FilteredLogger::LoggerConfiguratorConfigNode;
  const auto loaded = Velmora::Config::ConfigStore::Get<LoggerConfiguratorConfigNode>();
  if (!loaded) return 0;

  Velmora::FilteredLogger::Logger logger(std::vector<std::unique_ptr<Velmora::FilteredLogger::ILoggerOutputConfigLoader>>{});
  logger.AddConfig(loaded);
  for (const auto& configuration : logger.OutputConfigurations()) {
    const auto& categories = configuration->sortedCategories;
    for (std::size_t i = 1; i < categories.size(); ++i) {
      Check(Segments(categories[i - 1].category) >= Segments(categories[i].category),
            "categories are not sorted most specific first");
    }
    std::vector<std::string> names;
    for (const auto& category : categories) names.push_back(category.category);
    std::sort(names.begin(), names.end());
    Check(std::adjacent_find(names.begin(), names.end()) == names.end(), "a category is kept twice");
  }
  logger.Log("entry", 3, Velmora::FilteredLogger::Severity::Warning, nullptr,
             Velmora::Caller{"void Velmora::Config::ConfigStore::Get()"});
  return 0;
}
