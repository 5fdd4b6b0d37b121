// Program entry point: processor faults become exceptions from here on, then
// the program's road runs (program_run.h) and gives the exit status.
#include <string>
#include <vector>

#include "app/program_run.h"
#include "engine/seh_translator.h"

int main(int argc, char** argv)
{
    InstallSEHTranslator();
    return RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
