/*
 * Turns JSON text into a MediationSimulation whose numbers lie within their ranges, and finds that
 * text on disk. Load hands the file's content to Parse, which starts from the struct's defaults
 * and overwrites a field only when its key holds something usable. One Mender travels through the
 * whole of Parse and collects each correction, so Report has to come last, on the early return
 * too. Bad input is not reported to the caller by an error value or exception; the log is where it
 * shows.
 */
#include "plugins/mediation/mediation_simulation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/platform/application.h"

namespace plugins {
namespace {

using Json = nlohmann::json;

// Gathers corrections while a text is being read, so that several mistakes end in one warning
// joined with "; ". With nothing noted, Report stays silent.
class Mender {
 public:
  void Note(const std::string& what) { mended_.push_back(what); }
  void Report(std::string_view origin) const {
    if (mended_.empty()) return;
    std::string list;
    for (const std::string& what : mended_) list += (list.empty() ? "" : "; ") + what;
    engine::Debug::LogWarning("MediationSimulation: " + std::string(origin) + ": " + list +
                              "; fix the file to get the values you meant");
  }

 private:
  std::vector<std::string> mended_;
};

// A number read from the object, with its range applied; the default when absent.
void ReadNumber(const Json& object, const char* key, double low, double high, double& value, Mender& mender) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  // A wrong type leaves value untouched, and since the caller passes a field that still holds its
  // default, that is the default the note prints.
  if (!found->is_number() || !std::isfinite(found->get<double>())) {
    mender.Note(std::string(key) + " is not a number, so the default " + std::to_string(value) + " is used");
    return;
  }
  const double read = found->get<double>();
  // For example, a fillRate of 1.5 becomes 1.0 and is noted, while 0.4 passes through unchanged
  // and without a note.
  const double clamped = std::clamp(read, low, high);
  if (clamped != read) {
    mender.Note(std::string(key) + " " + std::to_string(read) + " is outside " + std::to_string(low) + "…" +
                (high == std::numeric_limits<double>::max() ? std::string("∞") : std::to_string(high)) +
                ", so " + std::to_string(clamped) + " is used");
  }
  value = clamped;
}

// As the upper bound this leaves only the lower one in force, so a loadSeconds of -2 becomes 0.
// ReadNumber compares against this exact value to print ∞.
constexpr double kNoLimit = std::numeric_limits<double>::max();

}  // namespace

MediationSimulation MediationSimulation::Parse(std::string_view text, std::string_view origin) {
  MediationSimulation settings;
  Mender mender;
  // The last two arguments turn exceptions off and let comments through; a syntax error then
  // yields a discarded value, which the next check catches.
  Json json = Json::parse(text.begin(), text.end(), nullptr, false, true);
  if (json.is_discarded() || !json.is_object()) {
    mender.Note("the text is not a JSON object, so every value is the default");
    mender.Report(origin);
    return settings;
  }
  if (const auto seed = json.find("seed"); seed != json.end()) {
    // The parser stores only non-negative whole numbers as unsigned, so -1 and 7.0 are refused
    // here, and 4294967296 fails the second test.
    if (seed->is_number_unsigned() && seed->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
      settings.seed = static_cast<std::uint32_t>(seed->get<std::uint64_t>());
    } else {
      mender.Note("seed is not a whole number from 0 to 4294967295, so the run's seed is used");
    }
  }
  ReadNumber(json, "initializationSeconds", 0.0, kNoLimit, settings.initializationSeconds, mender);
  ReadNumber(json, "loadSeconds", 0.0, kNoLimit, settings.loadSeconds, mender);
  ReadNumber(json, "fillRate", 0.0, 1.0, settings.fillRate, mender);
  ReadNumber(json, "displayFailureRate", 0.0, 1.0, settings.displayFailureRate, mender);
  ReadNumber(json, "interstitialCloseSeconds", 0.0, kNoLimit, settings.interstitialCloseSeconds, mender);
  ReadNumber(json, "rewardedSeconds", 0.0, kNoLimit, settings.rewardedSeconds, mender);
  ReadNumber(json, "bannerRefreshSeconds", 0.0, kNoLimit, settings.bannerRefreshSeconds, mender);
  if (const auto networks = json.find("networks"); networks != json.end()) {
    std::vector<MediationNetwork> read;
    if (networks->is_array()) {
      for (const Json& entry : *networks) {
        // The order of these tests matters: operator[] on a const object requires that the key
        // exists.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
          mender.Note("a network without a name text is left out");
          continue;
        }
        MediationNetwork network{.name = entry["name"].get<std::string>()};
        ReadNumber(entry, "interstitial", 0.0, kNoLimit, network.interstitialRevenue, mender);
        ReadNumber(entry, "rewarded", 0.0, kNoLimit, network.rewardedRevenue, mender);
        ReadNumber(entry, "banner", 0.0, kNoLimit, network.bannerRevenue, mender);
        read.push_back(std::move(network));
      }
    }
    // Reached by an empty list, by a value that is not a list and by a list with no usable entry.
    if (read.empty()) {
      mender.Note("networks names no network, so the default networks are used");
    } else {
      settings.networks = std::move(read);
    }
  }
  mender.Report(origin);
  return settings;
}

MediationSimulation MediationSimulation::Load() {
  const std::filesystem::path path = std::filesystem::path(engine::Application::persistentDataPath()) / kFileName;
  std::error_code error;
  // The error_code overload does not throw, so a folder of that name or a failed lookup counts as
  // a missing file.
  if (!std::filesystem::is_regular_file(path, error)) {
    engine::Debug::LogWarning("MediationSimulation: there is no " + path.string() +
                              ", so the default simulation is used; write that file to change latency, fill or revenue");
    return {};
  }
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path.string());
}

}  // namespace plugins
