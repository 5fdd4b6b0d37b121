// Checks the OpenGL driver alone for frames read back before they are drawn:
// frames drawn as the game's OpenGL device draws them, three in a row, the
// offscreen screen of the third read at once and again after glFinish (see
// platform/gl_read_back_check.h). Prints the renderer and how many frames and
// 64 x 64 squares the two reads differed in; exits 1 when any did.
//   gl_thread_check [frames to read, 20] [draws per frame, 300] [--finish] [--no-present]
// --finish waits for the driver before the first read too (the device's way);
// --no-present reads while the offscreen framebuffer is still bound for drawing.
// Headless: SDL_VIDEODRIVER=offscreen. Under Mesa's software renderer,
// LP_NUM_THREADS chooses its drawing threads (0: none besides the caller).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gl_read_back_check.h"

int main(int argc, char** argv)
{
    platform::ReadBackCheckOptions options;
    int numbers = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--finish") == 0) {
            options.finish_first = true;
        } else if (std::strcmp(argv[i], "--no-present") == 0) {
            options.present = false;
        } else {
            const int value = std::atoi(argv[i]);
            if (value < 1 || value > 100000 || numbers == 2) {
                std::fprintf(stderr,
                             "usage: gl_thread_check [frames to read] [draws per frame] [--finish] [--no-present]\n");
                return 2;
            }
            (numbers++ == 0 ? options.frames : options.draws) = value;
        }
    }
    platform::ReadBackCheckResult result;
    std::string error;
    if (!platform::RunReadBackCheck(options, &result, &error)) {
        std::fprintf(stderr, "gl_thread_check: %s\n", error.c_str());
        return 2;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("%s (LP_NUM_THREADS %s)\n", result.renderer.c_str(), threads ? threads : "unset");
    std::printf("%d of %d frames read before they were whole (%d squares of 64 x 64 differing)\n",
                result.frames_differing, result.frames, result.squares_differing);
    return result.frames_differing == 0 ? 0 : 1;
}
