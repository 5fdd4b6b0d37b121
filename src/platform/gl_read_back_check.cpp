// The driver check of whole frames read back; see gl_read_back_check.h.
// Plain OpenGL 3.3 core calls on an SDL window, nothing of the device but
// its shaders' texts, so what it shows belongs to the driver.
#include "platform/gl_read_back_check.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/gl_programs.h"

namespace platform {
namespace {

// The offscreen screen's and the window's size; the quad shader maps these pixel coordinates to
// clip space.
constexpr int kWidth = 800, kHeight = 600;
// The software renderer's tiles: a frame read too early is wrong in whole squares of this size.
constexpr int kSquare = 64;
// Side of a texture's first level; its second level is 64.
constexpr int kTextureSize = 128;
// Draws 0, 50, 100 and so on of each frame each start on a new texture.
constexpr int kDrawsPerTexture = 50;
// Frames drawn one after the other without waiting, the last of them read back.
constexpr int kFramesPerRead = 3;

// Positions come in pixels with y downward: (0,0) lands at clip (-1,1), the top left, and
// (800,600) lands at (1,-1).
const char* const kQuadVertexShader = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
out vec4 v_color;
out vec2 v_uv;
void main()
{
    gl_Position = vec4(a_position.x / 400.0 - 1.0, 1.0 - a_position.y / 300.0, 0.0, 1.0);
    v_color = a_color;
    v_uv = a_uv;
}
)";

const char* const kQuadFragmentShader = R"(#version 330 core
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main()
{
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

// Laid out as the quad's vertex array reads it: position at byte 0, colour at 8, texture
// coordinates at 12, a 20-byte stride.
struct Vertex {
    float x, y;
    uint8_t color[4]; // red, green, blue, alpha
    float u, v;
};

// A small hash, so every draw of every frame sends other texels and corners.
uint32_t Mix(uint32_t a, uint32_t b)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// The GL objects of the check, made on the current context and deleted with it.
struct CheckObjects {
    GLuint quad_program = 0, present_program = 0;
    GLuint quad_vao = 0, present_vao = 0, vertices = 0, indices = 0;
    GLuint texture = 0, screen = 0, framebuffer = 0, ramp = 0, sampler = 0;

    // Returns false at the first failure, leaving the names not yet made at 0; the destructor's
    // deletes of those are ignored by OpenGL.
    bool Make(std::string* error)
    {
        quad_program = LinkProgram(kQuadVertexShader, kQuadFragmentShader, error);
        present_program = quad_program ? LinkProgram(kPresentVertexShader, kPresentFragmentShader, error) : 0;
        if (!present_program)
            return false;

        glGenVertexArrays(1, &quad_vao);
        glGenVertexArrays(1, &present_vao);
        // The attribute pointers below, and the element buffer bound at 294, are recorded in
        // quad_vao, so DrawQuad only binds this vertex array and draws.
        glBindVertexArray(quad_vao);
        glGenBuffers(1, &vertices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(Vertex), nullptr, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(8));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(12));
        // Corners 0 to 3 are top left, top right, bottom left and bottom right, giving two
        // triangles that make up the quad.
        const uint16_t quad[6] = {0, 1, 2, 3, 2, 1};
        glGenBuffers(1, &indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);

        glGenTextures(1, &screen);
        glBindTexture(GL_TEXTURE_2D, screen);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // Without a non-mipmap minifying filter, this single-level texture would be incomplete
        // under the default filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            *error = "the check's offscreen framebuffer is incomplete";
            return false;
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // The straight gamma ramp: every value shown as it is.
        std::vector<uint8_t> identity(256 * 4);
        // Byte i gets i / 4, so texel t holds t in all four channels; bytes 40 to 43, for example,
        // all hold 10.
        for (int i = 0; i < 256 * 4; ++i)
            identity[size_t(i)] = uint8_t(i / 4);
        glGenTextures(1, &ramp);
        glBindTexture(GL_TEXTURE_2D, ramp);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, identity.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Unit choices are stored in the program, so they are set once here and not at each
        // present.
        glUseProgram(present_program);
        glUniform1i(glGetUniformLocation(present_program, "u_screen"), 0);
        glUniform1i(glGetUniformLocation(present_program, "u_ramp"), 1);
        glGenSamplers(1, &sampler);
        // The smaller quads read the textures' second level.
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glEnable(GL_DEPTH_CLAMP);
        return true;
    }

    // Needs the context still current, which holds because RunOnContext's local CheckObjects ends
    // before the context is deleted.
    ~CheckObjects()
    {
        glDeleteProgram(quad_program);
        glDeleteProgram(present_program);
        glDeleteVertexArrays(1, &quad_vao);
        glDeleteVertexArrays(1, &present_vao);
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
        const GLuint textures[] = {texture, screen, ramp};
        glDeleteTextures(3, textures);
        glDeleteSamplers(1, &sampler);
        glDeleteFramebuffers(1, &framebuffer);
    }
};

// A new texture, both its levels sent, in place of the last: a texture the
// driver has not drawn with yet, as the program makes them (texts, pictures
// loaded) while frames go on.
void NewTexture(CheckObjects& gl, uint32_t seed, std::vector<uint8_t>& texels)
{
    // On the first call the name is 0, and deleting it is ignored.
    glDeleteTextures(1, &gl.texture);
    glGenTextures(1, &gl.texture);
    glBindTexture(GL_TEXTURE_2D, gl.texture);
    for (int level = 0; level < 2; ++level) {
        const int size = kTextureSize >> level;
        // Each level is allocated empty, then filled by a separate upload.
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        texels.resize(size_t(size) * size * 4);
        for (size_t i = 0; i < texels.size(); i += 4) {
            const uint32_t texel = Mix(seed, uint32_t(i));
            texels[i] = uint8_t(texel), texels[i + 1] = uint8_t(texel >> 8), texels[i + 2] = uint8_t(texel >> 16);
            // Alpha stays between 64 and 255, so every blended quad shows at least in part.
            texels[i + 3] = uint8_t(64 + (texel >> 24) % 192);
        }
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, size, size, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    }
    // Caps the levels at 1, so levels 0 and 1 are enough for the sampler's mipmapping filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
}

// One draw of a frame: the quad's corners written (the whole buffer
// respecified every other draw, a part rewritten otherwise), then the blended
// quad drawn; every so often on a new texture.
void DrawQuad(CheckObjects& gl, int frame, int draw, std::vector<uint8_t>& texels)
{
    // Each frame and draw gets its own seed, so every draw sends different texels, corners and
    // shade.
    const uint32_t seed = Mix(uint32_t(frame), uint32_t(draw));
    if (draw % kDrawsPerTexture == 0)
        NewTexture(gl, seed, texels);

    // Left runs from -100 to 599 and top from -100 to 399, with widths of 60 to 459 and heights of
    // 60 to 359, so quads often hang off the screen's edges.
    const float left = float(Mix(seed, 1) % 700) - 100.0f, top = float(Mix(seed, 2) % 500) - 100.0f;
    const float width = 60.0f + float(Mix(seed, 3) % 400), height = 60.0f + float(Mix(seed, 4) % 300);
    // Shade runs from 128 to 255.
    const uint8_t shade = uint8_t(128 + Mix(seed, 5) % 128);
    const Vertex corners[4] = {{left, top, {shade, 255, 255, 255}, 0, 0},
                               {left + width, top, {255, shade, 255, 255}, 1, 0},
                               {left, top + height, {255, 255, shade, 255}, 0, 1},
                               {left + width, top + height, {shade, shade, 255, 255}, 1, 1}};
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertices);
    // Even draws respecify the whole buffer; odd ones overwrite it in place.
    if (draw % 2 == 0)
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_DYNAMIC_DRAW);
    else
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof corners, corners);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
}

void DrawFrame(CheckObjects& gl, const ReadBackCheckOptions& options, int frame, std::vector<uint8_t>& texels)
{
    glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    // The red channel steps through sevenths, so each read frame starts from a clear colour unlike
    // the one three frames before; frame 9, for example, gets 2/7.
    glClearColor(float(frame % 7) / 7.0f, 0.2f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Alpha is left out of writes so the cleared alpha of 1 survives the blending.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Overrides the textures' own filters on unit 0 for the quads; DrawPresentTriangle unbinds it
    // again.
    glBindSampler(0, gl.sampler);
    glUseProgram(gl.quad_program);
    glBindVertexArray(gl.quad_vao);
    glActiveTexture(GL_TEXTURE0);
    for (int draw = 0; draw < options.draws; ++draw)
        DrawQuad(gl, frame, draw, texels);
    glDisable(GL_BLEND);
}

// The offscreen screen drawn to the window (it is read there as a texture) and swapped.
void Present(const CheckObjects& gl, SDL_Window* window)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    // Restores the alpha writes that DrawFrame masked off, so the clear and the present pass write
    // all channels.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawPresentTriangle(gl.present_program, gl.screen, gl.ramp, gl.present_vao);
    SDL_GL_SwapWindow(window);
}

std::vector<uint8_t> ReadScreen(const CheckObjects& gl)
{
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.framebuffer);
    // Rows come bottom row first; that is enough here, because the result is only compared with
    // another read taken the same way.
    glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Counts squares of 64 pixels that differ anywhere: 800 by 600 gives 13 columns (the last 32 wide)
// and 10 rows (the last 24 high), 130 squares in all; each square stops at its first differing
// row.
int SquaresDiffering(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int count = 0;
    for (int top = 0; top < kHeight; top += kSquare) {
        for (int left = 0; left < kWidth; left += kSquare) {
            bool differs = false;
            for (int y = top; y < std::min(top + kSquare, kHeight) && !differs; ++y) {
                const size_t from = (size_t(y) * kWidth + left) * 4;
                const size_t bytes = size_t(std::min(kSquare, kWidth - left)) * 4;
                differs = !std::equal(a.begin() + long(from), a.begin() + long(from + bytes), b.begin() + long(from));
            }
            count += differs ? 1 : 0;
        }
    }
    return count;
}

bool RunOnContext(SDL_Window* window, const ReadBackCheckOptions& options, ReadBackCheckResult* result,
                  std::string* error)
{
    CheckObjects gl;
    if (!gl.Make(error))
        return false;
    const auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "?");
    };
    result->renderer = text(GL_RENDERER) + " / " + text(GL_VERSION);
    std::vector<uint8_t> texels;
    // Reads happen after frames 2, 5, 8 and so on, once the last of each run of three has been
    // drawn and, if asked, presented.
    for (int frame = 0; frame < options.frames * kFramesPerRead; ++frame) {
        DrawFrame(gl, options, frame, texels);
        if (options.present)
            Present(gl, window);
        if (frame % kFramesPerRead != kFramesPerRead - 1)
            continue;
        if (options.finish_first)
            glFinish();
        // The first read may come before the frame is finished; the second, after glFinish, is the
        // finished frame, so any differing square counts as a frame read too early.
        const std::vector<uint8_t> first = ReadScreen(gl);
        glFinish();
        const int squares = SquaresDiffering(first, ReadScreen(gl));
        ++result->frames;
        result->frames_differing += squares > 0 ? 1 : 0;
        result->squares_differing += squares;
    }
    // Only errors left over at the end are checked, so a failure is reported after all frames but
    // not tied to any one of them.
    if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
        *error = "OpenGL error " + std::to_string(code) + " in the check";
        return false;
    }
    return true;
}

} // namespace

bool RunReadBackCheck(const ReadBackCheckOptions& options, ReadBackCheckResult* result, std::string* error)
{
    *result = {};
    error->clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // Must come before SDL_CreateWindow, so that the window and its context get the core 3.3
    // attributes.
    SetCoreContextAttributes();
    bool ok = false;
    SDL_Window* window = SDL_CreateWindow("read-back check", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        *error = std::string("OpenGL 3.3 context: ") + SDL_GetError();
    } else {
        // Swaps don't wait for the display, so presenting doesn't pace the frames.
        SDL_GL_SetSwapInterval(0);
        ok = RunOnContext(window, options, result, error);
        // RunOnContext's GL objects are already gone by now, deleted while this context was
        // current.
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
    // Matches the SDL_InitSubSystem above, whether or not the run succeeded.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

} // namespace platform
