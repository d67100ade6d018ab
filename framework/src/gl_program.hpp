// Builds a shader program from its two stages (each drawing pipeline has its own),
// with the driver's log in the error when a stage does not compile or link.
#pragma once

#include "framework/error.hpp"

#include <epoxy/gl.h>

namespace framework::gl {

Result<GLuint> build_program(const char* vertex_source, const char* fragment_source);

} // namespace framework::gl
