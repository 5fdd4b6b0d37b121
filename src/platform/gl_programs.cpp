// Context attributes, program building and the present pass's shaders; see gl_programs.h.
#include "platform/gl_programs.h"

#include <SDL.h>

namespace platform {

// Sets attributes that SDL reads when the next context is made, so it has to run before the window
// and its context are created, as RunReadBackCheck does before SDL_CreateWindow.
void SetCoreContextAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

namespace {

// Returns the shader's name, or 0 after writing the driver's log, cut to 1023 characters, into
// `error`; on success `error` is left untouched.
GLuint CompileShader(GLenum kind, const char* source, std::string* error)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string("shader compilation failed: ") + log;
    glDeleteShader(shader);
    return 0;
}

} // namespace

GLuint LinkProgram(const char* vertex_source, const char* fragment_source, std::string* error)
{
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertex_source, error);
    // The fragment stage is compiled only if the vertex stage compiled, so `error` keeps the first
    // failure.
    const GLuint fragment = vertex ? CompileShader(GL_FRAGMENT_SHADER, fragment_source, error) : 0;
    if (!fragment) {
        // When the vertex stage failed, this deletes name 0, which OpenGL ignores.
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Shaders still attached are only flagged for deletion here and go away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok)
        return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    *error = std::string("shader link failed: ") + log;
    glDeleteProgram(program);
    return 0;
}

// Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), one triangle covering the whole clip
// square; v_uv reaches (2,0) and (0,2) at the far corners, so it runs 0..1 across the viewport.
const char* const kPresentVertexShader = R"(#version 330 core
out vec2 v_uv;
void main()
{
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = (p + 1.0) * 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Each channel is rounded to an index from 0 to 255 (0.5 gives 128) and replaced by the same
// channel of that ramp texel; alpha is always 1.
const char* const kPresentFragmentShader = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_screen;
uniform sampler2D u_ramp;
out vec4 o_color;
void main()
{
    ivec3 i = ivec3(texture(u_screen, v_uv).rgb * 255.0 + 0.5);
    o_color = vec4(texelFetch(u_ramp, ivec2(i.r, 0), 0).r, texelFetch(u_ramp, ivec2(i.g, 0), 0).g,
                   texelFetch(u_ramp, ivec2(i.b, 0), 0).b, 1.0);
}
)";

void DrawPresentTriangle(GLuint program, GLuint screen, GLuint ramp, GLuint vertex_array)
{
    glUseProgram(program);
    // Unbinds any sampler object on unit 0, such as the check's mipmapping one, so the screen is
    // read through its own linear filtering.
    glBindSampler(0, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, ramp);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, screen);
    glBindVertexArray(vertex_array);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

} // namespace platform
