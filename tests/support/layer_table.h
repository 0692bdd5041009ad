#pragma once
// The layer order of the product folders (the README's layout table and engine/README.md and
// game/README.md say what lives where): one row per folder, ranked within its group, bottom up.
// Moving a folder or adding a sub-layer is an edit here and in those READMEs, nothing else;
// layer_rule.h says how a file finds its row. tests/app/layer_rule_test.cpp checks the product tree.
#include "tests/support/layer_rule.h"

namespace testsupport {

inline constexpr LayerRow kLayerTable[] = {
    // The layers. Tools sit beside the game's program, not under it.
    {"", "engine", 0}, {"", "plugins", 1}, {"", "framework", 2}, {"", "sdk", 3},
    {"", "game", 4}, {"", "content", 5}, {"", "tools", 6}, {"", "app", 6},

    {"engine", "engine/core", 0},
    {"engine", "engine/input", 1}, {"engine", "engine/platform", 1}, {"engine", "engine/physics", 1},
    {"engine", "engine/animation", 1},
    // Sound reads its clips through the platform's packaged files.
    {"engine", "engine/render", 2}, {"engine", "engine/audio", 2},
    {"engine", "engine/ui", 3},
    {"engine", "engine/gfx", 4},

    // The interfaces, then each stand-in on its own, then the file that registers them all.
    {"plugins", "plugins/api", 0}, {"plugins", "plugins/*", 1}, {"plugins", "plugins", 2},

    {"framework", "framework/core", 0},
    {"framework", "framework/data", 1},
    {"framework", "framework/localization", 2},
    {"framework", "framework/privacy", 3}, {"framework", "framework/assets", 3},
    {"framework", "framework/crosspromo", 4},

    // sdk is one layer.

    {"game", "game/common", 0},
    {"game", "game/contestants", 1},
    {"game", "game/ui/widgets", 2},
    // The screens, the scene machine and the ad pacing call each other through the roles in
    // common; what is left runs one way: the flow drives the screens, the ads read the flow.
    {"game", "game/ui", 3},
    {"game", "game/flow", 4},
    {"game", "game/ads", 5},
    {"game", "game/rounds", 6},
    {"game", "game/bot", 7},
    {"game/rounds", "game/rounds", 0}, {"game/rounds", "game/rounds/common", 1}, {"game/rounds", "game/rounds/*", 2},

    {"content", "content", 0}, {"content", "content/rounds", 1},
    {"content/rounds", "content/rounds", 0}, {"content/rounds", "content/rounds/*", 1},
};

}  // namespace testsupport
