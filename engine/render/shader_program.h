#pragma once
// Compiling and linking an OpenGL program from its two shader sources; a problem is
// logged once with `what` (the program's name) and the driver's message.

#include <string_view>

namespace engine {

/// The linked program's name (0 stays usable: drawing with it shows nothing).
unsigned linkShaderProgram(const char* vertexSource, const char* fragmentSource,
                           std::string_view what);

}  // namespace engine
