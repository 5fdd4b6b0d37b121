// Collects what is written to the process-wide log while it lives, so tests
// can check the messages a piece of code reports.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log_file.h"

class CScopedLogCapture : public ILogObserver {
public:
    struct Entry {
        int level;
        std::string text;
    };

    CScopedLogCapture();
    ~CScopedLogCapture() override;
    CScopedLogCapture(const CScopedLogCapture&) = delete;
    CScopedLogCapture& operator=(const CScopedLogCapture&) = delete;

    void OnLogMessage(int level, const std::string& text) override;

    const std::vector<Entry>& Entries() const { return _entries; }
    // Whether some message contains `part`.
    bool Contains(std::string_view part) const;
    // Number of messages at `level`.
    size_t CountAt(int level) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
    ILogObserver* _previous = nullptr;
};
