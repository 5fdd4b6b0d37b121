// The text and number conversions that every description reader shares, the
// message formatter, random numbers and a stopwatch. The readers define how
// numbers in description files are understood: decimal, hexadecimal when the
// text contains "0x" (lower-case x only), booleans as numbers (0 false, any
// other number true, so a word reads false) and colours as bare hexadecimal
// digits. Numbers are always written and read with a '.' decimal point, whatever
// the process locale. Leans on the log, the platform's "C"-locale conversions,
// its clock and its random generator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/game_math.h"
#include "platform/crt_random.h"

// Decimal text, "-" before negatives.
std::string IntToString(int value);
// Fixed point with six decimals (0.1 gives "0.100000").
std::string FloatToString(float value);

// Text that contains "0x" anywhere is read as hexadecimal from its start
// (leading blanks, an optional sign, the "0x" prefix, then hexadecimal digits,
// kept modulo 2^32); any other text as decimal (leading blanks, an optional
// sign, digits up to the first other character, clamped to the int range).
// 0 when no digit is read: "1e3" gives 1, "0X10" gives 0.
int StringToInt(std::string_view text);
// A decimal number as atof reads it, narrowed to float; 0 when there is none.
float StringToFloat(std::string_view text);
// StringToInt is not 0.
bool StringToBool(std::string_view text);
// The text read as hexadecimal digits without a prefix: "FFFFFFFF" is the
// value with all 32 bits set, "ff" is 255.
int HexToInt(std::string_view text);
// Four numbers separated by blanks or commas as left, top, right, bottom, each
// read as an integer ("1.9" gives 1); pieces after the fourth are ignored;
// fewer than four give the zero rectangle.
FLOAT_RECT StringToRect(std::string_view text);

// Cuts the text at every character of the delimiter set into *parsed, which is
// cleared first. Runs of delimiters count as one and leading or trailing ones
// produce nothing, so no piece is empty. Returns the number of pieces. A null
// vector is reported as a failed check and gives 0.
int SplitString(std::vector<std::string>* parsed, std::string_view text, std::string_view delimiters);
// SplitString, then each piece read by StringToInt and appended to *parsed,
// which is NOT cleared first. Returns the size of *parsed.
int SplitStringToInts(std::vector<int>* parsed, std::string_view text, std::string_view delimiters);

// printf-style formatting into out, of any length. A null format gives "".
void FormatString(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Uniform in [min_val, max_val) from the program's random generator; equal
// bounds give min_val. Bounds given the wrong way round are reported as a
// failed check and give a value in [max_val, min_val).
int RandomInt(int min_val, int max_val);
// The same rule, drawing from the given generator.
int RandomInt(platform::CCrtRandom& generator, int min_val, int max_val);
// The generator of the game's own logic (troops, slivers, bonuses, shot
// jitter). It is kept apart from the process-wide one, which wall-clock
// driven code (particle effects, cosmetic flicker) draws from, so that a
// level replayed from recorded input draws the very same numbers. It is
// seeded only from game time, never from the clock.
platform::CCrtRandom& GameRandom();
// True with probability 50/101.
bool RandomBool();

// A process-wide stopwatch in seconds.
enum TimerCommand : int {
    TIMER_RESET = 0,           // starts counting application time from now
    TIMER_START = 1,           // resumes after a stop
    TIMER_STOP = 2,            // freezes application and elapsed time
    TIMER_ADVANCE = 3,         // moves a stopped watch on by 0.1 s
    TIMER_GETABSOLUTETIME = 4, // the clock's own time
    TIMER_GETAPPTIME = 5,      // time since the reset, without stopped spans
    TIMER_GETELAPSEDTIME = 6,  // time since the last call of this command (or start/stop)
};
// Runs a command; the time commands return seconds, the others 0, an unknown command -1.
float TimerControl(int command);
