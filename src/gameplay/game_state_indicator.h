// One indicator of the display: a game value named by its source id and a
// set of looks (states) keyed by a state id that the game computes from the
// same value. A state draws any of a progress bar, a text (a label used as
// the value's format) and an icon, in that order, anchored at its position;
// a state may stay hidden while the value is 0. A text's width, when above
// 0, is the room of a text value (a player's name): a longer one is cut.
//
//   <Indicator src_id="VAL_LIVES">
//     <State id="0" pos_x="660" pos_y="80" render_when_zero="1">
//       <Text dis_x="40" dis_y="4" label="HudLives" width="0"/>
//       <ProgressBar dis_x="0" dis_y="30" kind="2" width="80" height="16"/>
//       <MainIcon dis_x="0" dis_y="0"><graphics .../></MainIcon>
//     </State>
//   </Indicator>
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base_graphics.h"
#include "gameplay/hud_game.h"

class C2DObject;
class CMenuProgressBar;
class CXMLNode;

class CGameStateIndicator {
public:
    class CIndicatorState {
    public:
        struct Desc {
            float pos_x = 0.0f;
            float pos_y = 0.0f;
            bool render_when_zero = true;
            struct {
                bool use_me = false;
                float dis_x = 0.0f;
                float dis_y = 0.0f;
                std::string label;
                int width = 0;
            } text;
            struct {
                bool use_me = false;
                float dis_x = 0.0f;
                float dis_y = 0.0f;
                int kind = 0;
                int width = 0;
                int height = 0;
            } progress_bar;
            struct {
                bool use_me = false;
                float dis_x = 0.0f;
                float dis_y = 0.0f;
                BaseGraphics graphics;
            } main_icon;
        };

        CIndicatorState(IHudGame& game, std::string src_id);
        ~CIndicatorState();
        CIndicatorState(const CIndicatorState&) = delete;
        CIndicatorState& operator=(const CIndicatorState&) = delete;

        void Create(const CXMLNode& node);
        void UpdateValue();
        void Render();
        void RenderBar();
        void RenderText();
        void Release();
        const Desc& GetDesc() const { return _desc; }
        CMenuProgressBar* GetBar() { return _bar.get(); }

    private:
        // An int or float value of 0; a text is never zero.
        bool IsZero() const;

        std::string _src_id;
        Desc _desc;
        GameValue _value;
        std::unique_ptr<C2DObject> _icon;
        std::unique_ptr<CMenuProgressBar> _bar;
        IHudGame& _game;
    };

    explicit CGameStateIndicator(IHudGame& game);
    ~CGameStateIndicator();
    CGameStateIndicator(const CGameStateIndicator&) = delete;
    CGameStateIndicator& operator=(const CGameStateIndicator&) = delete;

    void Load(const CXMLNode& node);
    // The state the game asks for, when the indicator has it; otherwise the
    // last one stays.
    void SelectState();
    void Render();
    void Clear();
    const std::string& GetSourceId() const { return _src_id; }
    int GetCurrentState() const { return _current; }
    size_t GetStateCount() const { return _states.size(); }

private:
    std::string _src_id;
    std::map<uint32_t, std::unique_ptr<CIndicatorState>> _states;
    int _current = 0;
    IHudGame& _game;
};
