#pragma once
// Which faces a draw leaves out: a shader's own choice (a light cone is seen from inside too),
// and the renderer's state.
namespace engine {

enum class GlCull { None, Back, Front };

}  // namespace engine
