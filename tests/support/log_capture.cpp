// Log capture for tests; see log_capture.h.
#include "support/log_capture.h"

#include <algorithm>

// Installs itself as the log's observer and keeps the one SetObserver gives back, so an outer
// capture stays in the chain.
CScopedLogCapture::CScopedLogCapture()
    : _previous(GetLog().SetObserver(this))
{
}

CScopedLogCapture::~CScopedLogCapture()
{
    // Hands the log back to that earlier observer, which may be null.
    GetLog().SetObserver(_previous);
}

void CScopedLogCapture::OnLogMessage(int level, const std::string& text)
{
    // Records each message, then forwards it so an enclosing capture sees it too.
    _entries.push_back({level, text});
    if (_previous != nullptr)
        _previous->OnLogMessage(level, text);
}

bool CScopedLogCapture::Contains(std::string_view part) const
{
    return std::any_of(_entries.begin(), _entries.end(),
                       [part](const Entry& entry) { return entry.text.find(part) != std::string::npos; });
}

size_t CScopedLogCapture::CountAt(int level) const
{
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [level](const Entry& entry) { return entry.level == level; }));
}
