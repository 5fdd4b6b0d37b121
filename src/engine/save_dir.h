// The per-user save folder: every file the program writes (log, settings,
// profile database, screenshots) goes into it. It lives below the user's
// application-data folder (platform/user_folders.h) and is open to its owner
// only (mode 0700).
#pragma once

#include <string>

class CSaveDir {
public:
    // The process-wide folder, found and created on first use.
    static CSaveDir& Instance();

    // Finds and creates the folder from the current environment. The program
    // uses Instance(); tests build their own after pointing XDG_DATA_HOME elsewhere.
    CSaveDir();

    // Full path ending with '/', so a bare file name can be appended; empty
    // when no application-data folder is known (files then land in the
    // working folder under their bare names).
    const std::string& GetPath() const { return _path; }

    // Runs once; later calls do nothing.
    void Init();

private:
    std::string _path;
    bool _initialised = false;
};
