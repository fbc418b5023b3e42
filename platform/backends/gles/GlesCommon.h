#pragma once
// OpenGL ES 3.0 for the backend's own sources: the one header that pulls in GL, plus the
// shader helpers. Only ES 3.0 / GLSL ES 3.00 calls are used, so the same code suits WebGL2.

#include <GLES3/gl3.h>

#include <string>

namespace eng::gles {

/// Compiles and links a program from GLSL ES 3.00 sources; returns 0 and sets `error` (the
/// driver's log, with which stage failed) when it can't.
GLuint BuildProgram(const std::string& vertex, const std::string& fragment, std::string& error);

/// A new 2D texture, linear filtered and clamped at the edges, holding `pixels` (tightly packed
/// rows; nullptr leaves it undefined, for render targets). Left bound on return.
GLuint MakeTexture2D(GLint internalFormat, int width, int height, GLenum format,
                     const void* pixels);

}  // namespace eng::gles
