/*
 * Checks that quoted includes between source files respect a table of ranked folders. The table is
 * a tree: a row belongs to a group, and its folder can itself be the group of finer rows. Locate
 * turns a file path into its steps down that tree, Judge compares the steps of two files, and
 * CheckFile and CheckTree apply this to the files on disk. An include may point to a lower rank or
 * stay inside the same layer; pointing up or sideways yields a violation with a readable reason.
 */
#include "tests/support/layer_rule.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

namespace testsupport {
namespace {

// The parts are views into the given path, so its text must outlive them. "a//b" gives an empty
// middle part, while a trailing slash adds none.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

std::string Join(const std::vector<std::string_view>& parts, std::size_t count) {
  std::string joined;
  for (std::size_t i = 0; i < count && i < parts.size(); ++i) {
    if (i > 0) joined += '/';
    joined += parts[i];
  }
  return joined;
}

// How well a row's folder names the start of `folders`: segments matched, then literal over
// "*"; no value when it does not match.
std::optional<std::pair<std::size_t, bool>> Match(std::string_view pattern, const std::vector<std::string_view>& folders) {
  const std::vector<std::string_view> wanted = Split(pattern);
  // A pattern deeper than the file's folder cannot match; this also keeps the index below in
  // range.
  if (wanted.size() > folders.size()) return std::nullopt;
  bool literal = true;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i] == "*") {
      literal = false;
    } else if (wanted[i] != folders[i]) {
      return std::nullopt;
    }
  }
  return std::pair{wanted.size(), literal};
}

// The text between the quotes of a `#include "..."` line; nothing for any other line.
std::optional<std::string> QuotedInclude(std::string_view line) {
  auto skipSpace = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipSpace();
  if (line.empty() || line.front() != '#') return std::nullopt;
  line.remove_prefix(1);
  skipSpace();
  constexpr std::string_view kInclude = "include";
  if (!line.starts_with(kInclude)) return std::nullopt;
  line.remove_prefix(kInclude.size());
  skipSpace();
  if (line.empty() || line.front() != '"') return std::nullopt;
  line.remove_prefix(1);
  const std::size_t close = line.find('"');
  if (close == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(0, close));
}

// Accepts only paths that can be joined to the root as they stand: not absolute, no backslash, and
// no empty, "." or ".." part that would let one folder be spelled in several ways.
bool RepositoryRooted(std::string_view include) {
  if (include.empty() || include.front() == '/' || include.find('\\') != std::string_view::npos) return false;
  for (std::string_view part : Split(include)) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
}

bool IsSource(const std::filesystem::path& file) {
  static const std::set<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};
  return kExtensions.contains(file.extension().string());
}

std::string GroupName(const std::string& group) { return group.empty() ? "the layer order" : group; }

}  // namespace

std::string LayerViolation::ToString() const {
  std::string text = file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
  if (!include.empty()) text += "includes \"" + include + "\": ";
  return text + rule;
}

LayerRule::LayerRule(std::span<const LayerRow> table) : rows_(table.begin(), table.end()) {}

// Walks from the top group to ever finer ones, adding a step for each row that matches. With a row
// "engine" in the top group and "engine/core" in group "engine", the file engine/core/scene.h gets
// the steps "engine" and "engine/core". The walk ends at a group without rows. If a group has rows
// but none fits, unplaced explains why.
LayerRule::Place LayerRule::Locate(std::string_view file) const {
  std::vector<std::string_view> folders = Split(file);
  // The last part is the file name; rows match folders only.
  if (!folders.empty()) folders.pop_back();
  Place place;
  std::string group;
  std::string here;  // the concrete folder of the last step
  for (;;) {
    const LayerRow* best = nullptr;
    const LayerRow* own = nullptr;
    std::pair<std::size_t, bool> bestScore{0, false};
    bool groupHasRows = false;
    for (const LayerRow& row : rows_) {
      if (row.group != group) continue;
      groupHasRows = true;
      // A row whose folder equals its group stands for whatever in that group no finer row claims,
      // so it is kept aside as a fallback.
      if (row.folder == row.group) {
        own = &row;
        continue;
      }
      const auto score = Match(row.folder, folders);
      // More matched segments win, and at equal length a literal row beats one with "*". On a full
      // tie the earlier row stays.
      if (score && (best == nullptr || *score > bestScore)) {
        best = &row;
        bestScore = *score;
      }
    }
    if (!groupHasRows) break;
    if (best != nullptr) {
      here = Join(folders, bestScore.first);
      place.steps.push_back({here, group, best->rank});
      group = std::string(best->folder);
      continue;
    }
    if (own != nullptr) {
      place.steps.push_back({here, group, own->rank});
      break;
    }
    if (group.empty()) {
      place.unplaced = (folders.empty() ? std::string(file) : std::string(folders.front())) +
                       " is no product layer (add it to the layer table or keep product code off it)";
    } else {
      const std::size_t depth = Split(group).size();
      // Names the first folder below the group, such as engine/new. If the file lies directly in
      // the group's folder, there is no such folder to name.
      const std::string folder = folders.size() > depth ? Join(folders, depth + 1) : "the files directly in " + here;
      place.unplaced = folder + " is in no sub-layer of " + group + " (give it a row in the layer table)";
    }
    break;
  }
  return place;
}

// Returns the reason an include is forbidden, or nothing if it is allowed. The first level where
// the two paths part decides; ranks further down are not compared.
std::optional<std::string> LayerRule::Judge(std::string_view includer, std::string_view included) const {
  const Place from = Locate(includer);
  if (!from.unplaced.empty()) return from.unplaced;
  const Place to = Locate(included);
  if (!to.unplaced.empty()) return "points outside the layers: " + to.unplaced;
  const std::size_t levels = std::min(from.steps.size(), to.steps.size());
  for (std::size_t i = 0; i < levels; ++i) {
    const Step& a = from.steps[i];
    const Step& b = to.steps[i];
    if (a.name == b.name) continue;
    // A lower rank is allowed from anywhere above it, whatever the finer layers are.
    if (b.rank < a.rank) return std::nullopt;
    const std::string where = GroupName(a.group);
    if (b.rank == a.rank) {
      return "points sideways: " + b.name + " and " + a.name + " are siblings (rank " + std::to_string(a.rank) +
             " in " + where + "); move what both need below them";
    }
    return "points up: " + b.name + " (rank " + std::to_string(b.rank) + ") is above " + a.name + " (rank " +
           std::to_string(a.rank) + ") in " + where + "; move what is needed down or the includer up";
  }
  // No level differed, so both files lie in the same layer or one path simply ends earlier.
  return std::nullopt;
}

std::vector<LayerViolation> LayerRule::CheckFile(const std::filesystem::path& root, const std::string& file) const {
  std::vector<LayerViolation> found;
  const Place place = Locate(file);
  // A file without a place gets this one violation; its includes cannot be ranked and are not
  // read.
  if (!place.unplaced.empty()) {
    found.push_back({file, 0, "", place.unplaced});
    return found;
  }
  std::ifstream in(root / file);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::optional<std::string> include = QuotedInclude(line);
    if (!include) continue;
    if (!RepositoryRooted(*include)) {
      found.push_back({file, number, *include,
                       "is not written from the repository root (name it \"folder/file.h\" from the top)"});
      continue;
    }
    std::error_code error;
    // The error_code overload returns false for a missing path instead of throwing, so a bad
    // include becomes a violation and the scan goes on.
    if (!std::filesystem::is_regular_file(root / *include, error)) {
      found.push_back({file, number, *include,
                       "names no file of the repository (project headers are written from the repository root, "
                       "library headers with <...>)"});
      continue;
    }
    if (std::optional<std::string> rule = Judge(file, *include)) found.push_back({file, number, *include, *rule});
  }
  return found;
}

std::vector<LayerViolation> LayerRule::CheckTree(const std::filesystem::path& root) const {
  std::vector<std::string> files;
  for (const LayerRow& row : rows_) {
    // Rows of inner groups lie inside the top folders, which are searched recursively, so using
    // them too would list files twice.
    if (!row.group.empty()) continue;
    const std::filesystem::path folder = root / row.folder;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file() && IsSource(entry.path())) {
        files.push_back(entry.path().lexically_relative(root).generic_string());
      }
    }
  }
  // Directory iteration has no fixed order; sorting makes the report the same on each run.
  std::sort(files.begin(), files.end());
  std::vector<LayerViolation> all;
  for (const std::string& file : files) {
    std::vector<LayerViolation> found = CheckFile(root, file);
    all.insert(all.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  return all;
}

}  // namespace testsupport
