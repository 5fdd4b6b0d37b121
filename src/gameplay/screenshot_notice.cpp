// The sign of a screenshot not saved; see screenshot_notice.h.
#include "gameplay/screenshot_notice.h"

#include "engine/engine_core.h"

CScreenshotNotice::CScreenshotNotice(ILabelPrinter& labels, std::optional<float> x, float y) : _message(labels)
{
    _message.SetPosition(x, y);
    // It is printed over whatever the menu or the level shows there.
    _message.SetBand(true);
}

void CScreenshotNotice::Process()
{
    const UnsavedScreenshot unsaved = g_EngineCore ? g_EngineCore->TakeUnsavedScreenshot() : UnsavedScreenshot::None;
    if (unsaved != UnsavedScreenshot::None) {
        const char* label = unsaved == UnsavedScreenshot::RunKeepsNothing ? kNotKept : kFailed;
        // A held key saves nothing frame after frame: the sign stays as it
        // is rather than growing in again at every press.
        if (_message.IsVisible() && _message.GetLabel() == label) {
            _message.Prolong();
        } else {
            _message.SetDuration(kFrames);
            _message.Show(label);
        }
    }
    if (_message.IsVisible())
        _message.Process();
}
