// The program's long-lived objects, made here in a fixed order and ended in
// the reverse order when the entry point leaves, before static destruction.
// Left to the C++ runtime, objects made on first use would be torn down in an
// order nobody chose: a registry before the game object whose texts are still
// registered in it.
#pragma once

class CLongLivedObjects {
public:
    // Makes, in this order: the static-text registry, the texture cache, the
    // engine core with its sound keeper, the game object; the profile store,
    // the difficulty list, the settings keeper and the save folder exist
    // already (they are bound to their globals before the entry point runs).
    CLongLivedObjects();
    // End.
    ~CLongLivedObjects();
    CLongLivedObjects(const CLongLivedObjects&) = delete;
    CLongLivedObjects& operator=(const CLongLivedObjects&) = delete;

    // Ends the game object (and with it every part of the game and the menu
    // it holds), then the engine core (sounds, textures, input, window and
    // device). Runs once. A process that ends through exit() on this thread
    // (from a library, a signal handler or a fatal error) runs it before any
    // static destruction, while the objects made on first use after these
    // (the language keeper, the caches, the cursor) still live; exit() on
    // another thread ends the process without it.
    void End();
};
