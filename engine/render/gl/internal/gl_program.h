// Building GLSL ES programs: compile both stages, link, and say why when either fails.
// Internal to the GL drawing code (the world renderer and the UI); owns nothing it returns —
// the caller deletes the program with glDeleteProgram.
#pragma once

#include <string>

namespace engine::gl {

// Full sources, "#version" line included. Returns the program name, or 0 with `error` set to the
// compiler's or linker's message.
unsigned BuildProgram(const std::string& vertex, const std::string& fragment, std::string* error);

}  // namespace engine::gl
