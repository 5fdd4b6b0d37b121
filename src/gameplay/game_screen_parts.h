// What the game object draws through: the heads-up display, the in-game
// dialogs, the loading screens and the label printer. Narrow interfaces with
// do-nothing defaults (see game_world_parts.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CXMLNode;

// The heads-up display.
class IGamePanels {
public:
    virtual ~IGamePanels() = default;
    virtual void Load(const CXMLNode& /*node*/) {}
    virtual void ClearControls() {}
    virtual void Render() {}
    // The information pager shows that page (forced: at once).
    virtual void RequestPage(int /*page*/, bool /*forced*/) {}
};

// An in-game dialog (pause, hints, statistics, game complete). Its owner
// opens it, runs it once a frame and polls its result.
class IGameDialog {
public:
    virtual ~IGameDialog() = default;
    virtual void Load(const CXMLNode& /*node*/) {}
    virtual void OnShow() { _result = 0; }
    // One frame: input, drawing, timed contents.
    virtual void Process() {}
    // A key went down while the dialog is open (Windows virtual-key code).
    virtual void OnKeyDown(int /*key*/) {}
    virtual int GetResult() { return _result; }
    virtual void SetResult(int result) { _result = result; }

private:
    int _result = 0;
};

// A loading screen held while a level or an episode loads.
class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    // Draws one frame of the screen, the bar one step further.
    virtual void Step() {}
    // Waits for a key or a mouse button.
    virtual void WaitForKey() {}
};

class ILoadingScreens {
public:
    virtual ~ILoadingScreens() = default;
    // The episode's own screen with a progress bar of `range` steps at `position`.
    virtual std::unique_ptr<ILoadingScreen> MakeEpisodeScreen(int /*episode*/, int /*range*/, int /*position*/)
    {
        return std::make_unique<ILoadingScreen>();
    }
    // The plain spinner.
    virtual std::unique_ptr<ILoadingScreen> MakePlainScreen() { return std::make_unique<ILoadingScreen>(); }
};

// The height and ARGB colour of a label, or of the style that overrides them.
struct LabelStyle {
    float height = 0.0f;
    uint32_t color = 0xFFFFFFFF;
};

// Labels printed by alias in the current language.
class ILabelPrinter {
public:
    virtual ~ILabelPrinter() = default;
    virtual LabelStyle GetLabelStyle(const std::string& /*alias*/) { return {}; }
    // The width of a one-line label's text at its own height, without
    // arguments; 0 when it is not known.
    virtual float GetLabelWidth(const std::string& /*alias*/) { return 0.0f; }
    virtual void EnableStyleOverride(bool /*enable*/) {}
    virtual void SetStyleOverride(const LabelStyle& /*style*/) {}
    // The label's format with one number filled in, drawn now.
    virtual void PrintLabel(float /*x*/, float /*y*/, const std::string& /*alias*/, int /*value*/) {}
    virtual void PrintLabel(float /*x*/, float /*y*/, const std::string& /*alias*/, double /*value*/) {}
};
