// SDL key -> Windows virtual-key code; see virtual_keys.h.
#include "platform/virtual_keys.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

// One row of kKeyTable, searched front to back: several SDL codes may share a vk (both Return keys
// and keypad Enter give VK_RETURN), but an SDL code listed twice would only ever match its first
// row.
struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

// Keys whose code does not depend on the layout, and the punctuation a layout
// may put anywhere (matched by the character the key types).
constexpr KeyPair kKeyTable[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_CLEAR, VK_CLEAR},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_RETURN2, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_SELECT, VK_SELECT},
    {SDLK_EXECUTE, VK_EXECUTE},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_HELP, VK_HELP},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_MENU, VK_APPS},
    {SDLK_SLEEP, VK_SLEEP},
    {SDLK_KP_0, VK_NUMPAD0 + 0},
    {SDLK_KP_1, VK_NUMPAD0 + 1},
    {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3},
    {SDLK_KP_4, VK_NUMPAD0 + 4},
    {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6},
    {SDLK_KP_7, VK_NUMPAD0 + 7},
    {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_COMMA, VK_SEPARATOR},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DECIMAL, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_F1, VK_F1 + 0},
    {SDLK_F2, VK_F1 + 1},
    {SDLK_F3, VK_F1 + 2},
    {SDLK_F4, VK_F1 + 3},
    {SDLK_F5, VK_F1 + 4},
    {SDLK_F6, VK_F1 + 5},
    {SDLK_F7, VK_F1 + 6},
    {SDLK_F8, VK_F1 + 7},
    {SDLK_F9, VK_F1 + 8},
    {SDLK_F10, VK_F1 + 9},
    {SDLK_F11, VK_F1 + 10},
    {SDLK_F12, VK_F1 + 11},
    {SDLK_F13, VK_F1 + 12},
    {SDLK_F14, VK_F1 + 13},
    {SDLK_F15, VK_F1 + 14},
    {SDLK_F16, VK_F1 + 15},
    {SDLK_F17, VK_F1 + 16},
    {SDLK_F18, VK_F1 + 17},
    {SDLK_F19, VK_F1 + 18},
    {SDLK_F20, VK_F1 + 19},
    {SDLK_F21, VK_F1 + 20},
    {SDLK_F22, VK_F1 + 21},
    {SDLK_F23, VK_F1 + 22},
    {SDLK_F24, VK_F1 + 23},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_LSHIFT, VK_LSHIFT},
    {SDLK_RSHIFT, VK_RSHIFT},
    {SDLK_LCTRL, VK_LCONTROL},
    {SDLK_RCTRL, VK_RCONTROL},
    {SDLK_LALT, VK_LMENU},
    {SDLK_RALT, VK_RMENU},
    {SDLK_AC_BACK, VK_BROWSER_BACK},
    {SDLK_AC_FORWARD, VK_BROWSER_FORWARD},
    {SDLK_AC_REFRESH, VK_BROWSER_REFRESH},
    {SDLK_AC_STOP, VK_BROWSER_STOP},
    {SDLK_AC_SEARCH, VK_BROWSER_SEARCH},
    {SDLK_AC_BOOKMARKS, VK_BROWSER_FAVORITES},
    {SDLK_AC_HOME, VK_BROWSER_HOME},
    {SDLK_MUTE, VK_VOLUME_MUTE},
    {SDLK_VOLUMEDOWN, VK_VOLUME_DOWN},
    {SDLK_VOLUMEUP, VK_VOLUME_UP},
    {SDLK_AUDIONEXT, VK_MEDIA_NEXT_TRACK},
    {SDLK_AUDIOPREV, VK_MEDIA_PREV_TRACK},
    {SDLK_AUDIOSTOP, VK_MEDIA_STOP},
    {SDLK_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE},
    {SDLK_MAIL, VK_LAUNCH_MAIL},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_PLUS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

// Where the key code says nothing we know (a letter of another script, a
// digit-row key that types a symbol), the key's place on a US keyboard decides.
int VirtualKeyFromPlace(int scancode)
{
    // SDL numbers the letter scancodes A to Z in one run and the code takes VK_A onward as the
    // same run, so the offset carries over: SDL_SCANCODE_Q, 16 past A, gives VK_A + 16.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return VK_A + (scancode - SDL_SCANCODE_A);
    // SDL's digit-row scancodes run 1 through 9 and then 0, unlike VK_0 to VK_9, so 1 to 9 are
    // offset from VK_0 + 1 and 0 goes through the switch: SDL_SCANCODE_3 gives VK_0 + 3.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return VK_0 + 1 + (scancode - SDL_SCANCODE_1);
    switch (scancode) {
    case SDL_SCANCODE_0: return VK_0;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    // The extra key beside left Shift on ISO keyboards, which a US keyboard lacks, still gets its
    // own code.
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    // 0 stands for no virtual key; VirtualKeyFromSdl returns it unchanged when this is its last
    // resort.
    default: return 0;
    }
}

// The range takes SDL_SCANCODE_0 to sit right after SDL_SCANCODE_9, so all ten digit keys fall in
// it, unlike the 1 to 9 range in VirtualKeyFromPlace.
bool IsDigitRow(int scancode)
{
    return scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0;
}

} // namespace

int VirtualKeyFromSdl(int sdl_keycode, int sdl_scancode)
{
    // SDL gives letter keys their lowercase character as key code, so the layout decides the
    // letter: the key typing 'z' gives VK_A + 25 wherever it sits.
    if (sdl_keycode >= 'a' && sdl_keycode <= 'z')
        return VK_A + (sdl_keycode - 'a');
    // A key code that is a digit wins over the key's place, so a digit gives its VK_0 to VK_9 code
    // whichever key typed it.
    if (sdl_keycode >= '0' && sdl_keycode <= '9')
        return VK_0 + (sdl_keycode - '0');
    // The digit row gives digits even where the layout types symbols on it
    // unshifted (French), before those symbols could be read as punctuation.
    if (IsDigitRow(sdl_scancode))
        return VirtualKeyFromPlace(sdl_scancode);
    // Only reached for keys off the digit row whose code is neither a letter nor a digit; the
    // search takes the first row with that code.
    const auto found = std::find_if(std::begin(kKeyTable), std::end(kKeyTable),
                                    [sdl_keycode](const KeyPair& pair) { return pair.sdl == sdl_keycode; });
    if (found != std::end(kKeyTable))
        return found->vk;
    // Neither the code nor the table knew the key (a Cyrillic letter, say, whose code lies past
    // 'z'): its US place decides, giving 0 when that place has no entry either.
    return VirtualKeyFromPlace(sdl_scancode);
}

} // namespace platform
