// The text of a failure as the player, standard error and the log are told
// it: "Error: " once at its start, then what went wrong, and in what. The
// texts it is built from (an exception's, a reader's, a context's own) often
// begin with "Error:" already; that mark is dropped where they are joined, so
// no message says it twice.
#pragma once

#include <exception>
#include <string>
#include <string_view>

// `text` without the "Error:" it starts with: any letter case, repeated, with
// the blanks around it.
std::string WithoutErrorMark(std::string_view text);

// "Error: " and `reason` without its own mark; a reason that says nothing
// more is an unknown failure.
std::string ErrorText(std::string_view reason);

// "Error: <context>: <reason>", both without their own marks: what failed,
// in what. A reason that says nothing more leaves the context alone.
std::string ErrorText(std::string_view context, std::string_view reason);

// What an exception says, for a line of the log or standard error. A
// filesystem error's own text holds its paths raw, so that one is made again
// from what failed, its code's message and its paths, each quoted with the
// one escape rule (platform::QuotedName); any other says what it says.
std::string ExceptionText(const std::exception& error);
