#pragma once
// Whether a folder can hold the player's data: it exists or can be made, it is a folder, and a
// file can be created in it. Checked once at start for --data-dir, so that a folder the player
// named and that can never work is a usage error rather than a run whose progress is lost.
#include <string>

namespace app {

// Empty when usable; else why not, in a few words ("not a folder", "cannot create a file in
// it: Permission denied").
std::string DataDirectoryProblem(const std::string& directory);

}  // namespace app
