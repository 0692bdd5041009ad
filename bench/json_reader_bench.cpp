// What the depth limit and the field paths of the bounded JSON reader cost against the JSON
// library's own parser, on a logger node's size of text and on a server response's size.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/json_reader.h"

namespace {

// Each raw string stops where the loop index is spliced in, so the first entry's category reads
// Velmora.Module0.Type. The comma goes before every entry but the first, which keeps the array
// valid JSON.
std::string LoggerNode() {
  std::string categories;
  for (int i = 0; i < 20; ++i) {
    if (i > 0) categories += ",";
    categories += R"({"category": "Velmora.Module)" + std::to_string(i) + R"(.Type", "logTypeFilter": 6, "minimumPriority": 2})";
  }
  return R"({"releaseBuildFilterSettings": {"outputType": "EngineOutput", "typeFilter": 2147483647,
             "autogenerateCategories": true}, "customCategories": [)" + categories + "]}";
}

// With ads = 0 the result is still valid, an empty array. Each ad nests five levels deep: root
// object, ads array, ad object, tracking object, impression array.
std::string Response(int ads) {
  std::string text = R"({"ads": [)";
  for (int i = 0; i < ads; ++i) {
    if (i > 0) text += ",";
    text += R"({"id": ")" + std::to_string(i) + R"(", "url": "https://example.invalid/media/)" + std::to_string(i) +
            R"(.mp4", "tracking": {"impression": ["https://t.invalid/i"], "click": ["https://t.invalid/c"]},
               "weight": 0.25, "caps": [1, 2, 3]})";
  }
  return text + "]}";
}

void BM_LibraryParse(benchmark::State& state, const std::string& text) {
  // The false turns exceptions off, so malformed text would yield a discarded value and still be
  // timed; the builders above must therefore keep producing valid JSON.
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_BoundedReaderParse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::JsonReader::Parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Both texts are built once during static initialisation, so building them is not part of any
// timing.
const std::string kNode = LoggerNode();
const std::string kResponse = Response(200);

// The second argument is only the label in the benchmark's name; the text parsed is the third.
BENCHMARK_CAPTURE(BM_LibraryParse, LoggerNode, kNode);
BENCHMARK_CAPTURE(BM_BoundedReaderParse, LoggerNode, kNode);
BENCHMARK_CAPTURE(BM_LibraryParse, ServerResponse, kResponse);
BENCHMARK_CAPTURE(BM_BoundedReaderParse, ServerResponse, kResponse);

}  // namespace

BENCHMARK_MAIN();
