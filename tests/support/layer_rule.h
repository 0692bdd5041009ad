#pragma once
// Reads the quoted includes of the product folders and judges each against a layer table
// (layer_table.h holds the project's one). A file may include its own folder and anything
// ranked below it; an include that points up, sideways between siblings, outside the product
// layers or at no file of the repository is a violation.
//
// A file's place is found level by level: among the rows of the current group the row with
// the longest matching folder wins (a listed folder before a "/*" row of the same length), and
// its folder becomes the group of the next level. A file in a group with rows that matches
// none of them takes the group's own row (folder == group), or is reported as unplaced.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// `folder` is a sub-layer of `group`, ranked among the rows of that group: lower ranks are
// lower layers, equal ranks are siblings that must not include each other. A folder ending
// in "/*" stands for every subfolder of its group not listed on its own, each a sibling of the
// others; a folder equal to its group ranks the group's own files and unlisted subfolders.
// The top-level layers have the group "".
struct LayerRow {
  std::string_view group;
  std::string_view folder;
  int rank = 0;
};

struct LayerViolation {
  std::string file;     // repository-relative, '/'-separated
  int line = 0;         // 1-based; 0 when the file as a whole is at fault
  std::string include;  // as written between the quotes; empty for the file as a whole
  std::string rule;     // what is broken and how to mend it

  // "file:line: includes "x": rule", or "file: rule" for the file as a whole
  std::string ToString() const;
};

class LayerRule {
 public:
  explicit LayerRule(std::span<const LayerRow> table);

  // Every violation in the top-level layer folders present under root, ordered by file and
  // line. Headers and sources only (.h .hpp .cpp .cc .inl).
  std::vector<LayerViolation> CheckTree(const std::filesystem::path& root) const;

  // Why the file `includer` may not include the file `included` (both repository-relative);
  // nothing when it may. Existence on disk is not looked at here.
  std::optional<std::string> Judge(std::string_view includer, std::string_view included) const;

 private:
  // One level of a file's place: the sub-layer it is in and that sub-layer's rank.
  struct Step {
    std::string name;   // the concrete folder ("game/rounds/mugungwha")
    std::string group;  // the group it was ranked in ("" for the layers)
    int rank = 0;
  };
  struct Place {
    std::vector<Step> steps;
    std::string unplaced;  // set when the file is in no row of a group that has rows
  };

  Place Locate(std::string_view file) const;
  std::vector<LayerViolation> CheckFile(const std::filesystem::path& root, const std::string& file) const;

  std::vector<LayerRow> rows_;
};

}  // namespace testsupport
