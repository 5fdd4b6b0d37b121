// A check of the OpenGL driver on its own, outside the game: frames drawn the
// way the OpenGL device draws them (into an offscreen framebuffer, hundreds of
// blended textured draws with new textures' levels sent and the vertex buffer
// rewritten between them, then the offscreen screen drawn to the window and
// swapped), three frames one after the other without waiting, and the
// offscreen screen of the third read back at once. The read is compared with
// a second read made after glFinish: a driver that keeps the order of the
// calls gives the same pixels both times. The frames' pixels themselves are
// not judged, only whether the first read saw the whole frame.
#pragma once

#include <string>

namespace platform {

struct ReadBackCheckOptions {
    // Frames read back (each the last of three drawn in a row).
    int frames = 20;
    // Blended textured quads per frame, each after a vertex buffer rewrite,
    // every fiftieth on a new texture.
    int draws = 300;
    // Present (draw the offscreen screen to the window and swap) before the
    // read, as the program does; otherwise the offscreen framebuffer is still
    // the one bound for drawing when it is read.
    bool present = true;
    // glFinish before the first read too, as the OpenGL device reads its screen copies.
    bool finish_first = false;
};

struct ReadBackCheckResult {
    std::string renderer; // "renderer / version" of the context
    int frames = 0; // read back
    // Frames whose first read differed from the read after glFinish, and the
    // 64 x 64 squares of the screen that differed over all frames.
    int frames_differing = 0;
    int squares_differing = 0;
};

// Runs the check on SDL's current video driver; false when no OpenGL 3.3 core
// context could be made (`error` says why).
bool RunReadBackCheck(const ReadBackCheckOptions& options, ReadBackCheckResult* result, std::string* error);

} // namespace platform
