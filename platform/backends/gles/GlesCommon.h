#pragma once
// OpenGL ES 3.0 for the backend's own sources: the one header that pulls in GL, plus the
// shader helpers. Only ES 3.0 / GLSL ES 3.00 calls are used, so the same code suits WebGL2.

#include <GLES3/gl3.h>

#include <string>

namespace eng::gles {

/// Compiles and links a program from GLSL ES 3.00 sources; returns 0 and sets `error` (the
/// driver's log, with which stage failed) when it can't.
GLuint BuildProgram(const std::string& vertex, const std::string& fragment, std::string& error);

}  // namespace eng::gles
