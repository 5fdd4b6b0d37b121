// The Russian keyboard layout (ЙЦУКЕН) as SDL reports it on a Linux desktop:
// each of the 33 letters on its key of a US keyboard (the scan code), with
// the key code SDL gives it (the unshifted letter's code point, for letters
// that are not Latin) and the text the layout types. Seven letters lie on
// keys that type punctuation on the US layout (б ж х ъ э ю ё).
#pragma once

#include <SDL.h>

#include <string>

#include "support/sdl_test_events.h"

namespace test_support {

struct RussianKey {
    SDL_Scancode place;
    const char* lower;
    const char* upper;
    char32_t code; // the small letter's code point
};

// In alphabetical order.
inline constexpr RussianKey kRussianLetters[] = {
    {SDL_SCANCODE_F, "а", "А", U'а'},           {SDL_SCANCODE_COMMA, "б", "Б", U'б'},
    {SDL_SCANCODE_D, "в", "В", U'в'},           {SDL_SCANCODE_U, "г", "Г", U'г'},
    {SDL_SCANCODE_L, "д", "Д", U'д'},           {SDL_SCANCODE_T, "е", "Е", U'е'},
    {SDL_SCANCODE_GRAVE, "ё", "Ё", U'ё'},       {SDL_SCANCODE_SEMICOLON, "ж", "Ж", U'ж'},
    {SDL_SCANCODE_P, "з", "З", U'з'},           {SDL_SCANCODE_B, "и", "И", U'и'},
    {SDL_SCANCODE_Q, "й", "Й", U'й'},           {SDL_SCANCODE_R, "к", "К", U'к'},
    {SDL_SCANCODE_K, "л", "Л", U'л'},           {SDL_SCANCODE_V, "м", "М", U'м'},
    {SDL_SCANCODE_Y, "н", "Н", U'н'},           {SDL_SCANCODE_J, "о", "О", U'о'},
    {SDL_SCANCODE_G, "п", "П", U'п'},           {SDL_SCANCODE_H, "р", "Р", U'р'},
    {SDL_SCANCODE_C, "с", "С", U'с'},           {SDL_SCANCODE_N, "т", "Т", U'т'},
    {SDL_SCANCODE_E, "у", "У", U'у'},           {SDL_SCANCODE_A, "ф", "Ф", U'ф'},
    {SDL_SCANCODE_LEFTBRACKET, "х", "Х", U'х'}, {SDL_SCANCODE_W, "ц", "Ц", U'ц'},
    {SDL_SCANCODE_X, "ч", "Ч", U'ч'},           {SDL_SCANCODE_I, "ш", "Ш", U'ш'},
    {SDL_SCANCODE_O, "щ", "Щ", U'щ'},           {SDL_SCANCODE_RIGHTBRACKET, "ъ", "Ъ", U'ъ'},
    {SDL_SCANCODE_S, "ы", "Ы", U'ы'},           {SDL_SCANCODE_M, "ь", "Ь", U'ь'},
    {SDL_SCANCODE_APOSTROPHE, "э", "Э", U'э'},  {SDL_SCANCODE_PERIOD, "ю", "Ю", U'ю'},
    {SDL_SCANCODE_Z, "я", "Я", U'я'},
};

// The key's event: going down or up.
inline SDL_Event RussianKeyEvent(bool down, const RussianKey& key)
{
    return KeyEvent(down, SDL_Keycode(key.code), key.place);
}

// The key of a letter (small or capital) of the layout; null for none.
inline const RussianKey* FindRussianKey(const std::string& letter)
{
    for (const RussianKey& key : kRussianLetters) {
        if (letter == key.lower || letter == key.upper)
            return &key;
    }
    return nullptr;
}

} // namespace test_support
