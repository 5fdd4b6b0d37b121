// The way out of a tool that plays the game: an exception that leaves the
// tool's body (a description file found broken in the middle of play, say) is
// logged and printed with the tool's name, and the tool ends with status 1
// rather than by std::terminate.
#pragma once

#include <cstdio>

#include "app/report_exception.h"

template <typename Body>
int RunTool(const char* name, Body body)
{
    try {
        return body();
    } catch (...) {
        std::fprintf(stderr, "%s: %s\n", name, ReportException(name).c_str());
        return 1;
    }
}
