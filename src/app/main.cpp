// Program entry point. For now the program only starts and ends: the engine,
// the menus and the game join it as they are built.
#include <cstdio>

int main(int /*argc*/, char** /*argv*/)
{
    std::puts("Vantrel: nothing to show yet.");
    return 0;
}
