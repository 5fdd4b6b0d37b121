// SDL keys turned into Windows virtual-key codes, under US and other layouts.
#include "platform/virtual_keys.h"

#include <SDL.h>

#include <gtest/gtest.h>

TEST(VirtualKeys, CodesOfLettersDigitsAndEngineKeys)
{
    struct Case {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode place;
        int vk;
    };
    // A Latin letter or digit in the keycode gives its uppercase ASCII code whatever the key's
    // place. Otherwise the scancode decides, and an unknown pair gives 0. Left and right modifiers
    // keep distinct codes, from 160 to 165, while keypad Enter shares 13 with Enter.
    const Case cases[] = {
        {"a", SDLK_a, SDL_SCANCODE_A, 'A'},
        {"z", SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {"0", SDLK_0, SDL_SCANCODE_0, '0'},
        {"9", SDLK_9, SDL_SCANCODE_9, '9'},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {"left Alt", SDLK_LALT, SDL_SCANCODE_LALT, 164},
        {"right Alt", SDLK_RALT, SDL_SCANCODE_RALT, 165},
        {"left Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 160},
        {"right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 161},
        {"left Ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, 162},
        {"right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, 163},
        {"PrintScreen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0x2C},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {"left arrow", SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {"down arrow", SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {"F7", SDLK_F7, SDL_SCANCODE_F7, 118},
        {"keypad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},
        {"comma", SDLK_COMMA, SDL_SCANCODE_COMMA, 0xBC},
        // Layouts: letters follow the layout, not the key's place.
        {"AZERTY a on the Q key", SDLK_a, SDL_SCANCODE_Q, 'A'},
        {"QWERTZ z on the Y key", SDLK_z, SDL_SCANCODE_Y, 'Z'},
        {"AZERTY m on the semicolon key", SDLK_m, SDL_SCANCODE_SEMICOLON, 'M'},
        // Where the layout types no Latin letter or digit, the place decides.
        {"AZERTY & on the 1 key", SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},
        {"AZERTY a-grave on the 0 key", 0xE0, SDL_SCANCODE_0, '0'},
        {"Cyrillic letter on the Q key", 0x439, SDL_SCANCODE_Q, 'Q'},
        {"unknown key", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    // Both the keycode and the scancode are passed, because the layout cases need each of them.
    for (const Case& c : cases)
        EXPECT_EQ(platform::VirtualKeyFromSdl(c.sym, c.place), c.vk) << c.what;
}
