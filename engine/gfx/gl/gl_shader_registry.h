#pragma once
// Shaders added to every GL backend by name, for looks the engine does not ship (content's
// own shaders). Each GlShaderLibrary builds what is registered when it is made and picks up
// later registrations before its next draw, so content may register before or after the
// window opens. A material whose shader name (or its last path part) is a registered name
// draws with that shader.
//
// Declare the shader's properties (Shader::Declare) before registering its source: a program
// binds the material properties its shader declares, with their defaults for materials that
// lack them.
//
// Main thread only, like the backends that read it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/gl/gl_shader_source.h"

namespace engine {

class GlShaderRegistry {
 public:
  struct Registration {
    std::string name;
    GlShaderSource source;
    std::uint64_t generation = 0;  // the registry's generation right after this registration
  };

  // Replaces an earlier registration of the name; libraries rebuild that shader.
  static void Register(std::string name, GlShaderSource source);

  // Counts registrations: a library that has seen this many has nothing new to read.
  static std::uint64_t generation();
  // The current registrations made after `seen`, oldest first.
  static std::vector<Registration> Since(std::uint64_t seen);
};

}  // namespace engine
