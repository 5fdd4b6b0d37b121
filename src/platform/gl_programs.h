// What the OpenGL device and the driver check (gl_read_back_check.h) build
// alike: the OpenGL 3.3 core context they ask SDL for, shader programs, and
// the present pass that draws the offscreen screen into the window.
#pragma once

#include <string>

#include <epoxy/gl.h>

namespace platform {

// Asks SDL for a double-buffered OpenGL 3.3 core context on the windows made next.
void SetCoreContextAttributes();

// A linked program of the two stages' sources; 0 when either does not
// compile or they do not link (`error` says why, with the driver's log).
GLuint LinkProgram(const char* vertex_source, const char* fragment_source, std::string* error);

// The present pass: one triangle over the whole viewport, drawn with no
// vertex buffer, sampling the screen (u_screen) through the gamma ramp
// (u_ramp, 256 x 1, one texel per 8-bit value).
extern const char* const kPresentVertexShader;
extern const char* const kPresentFragmentShader;

// Draws the present pass's triangle into the bound framebuffer and viewport:
// the program of the shaders above, the screen on unit 0 (read through its
// own filtering, no sampler object) and the ramp on unit 1, an empty vertex array.
void DrawPresentTriangle(GLuint program, GLuint screen, GLuint ramp, GLuint vertex_array);

} // namespace platform
