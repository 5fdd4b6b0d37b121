// The display's information pager: pages of indicators shown one at a time.
// A page stays for its delay (counted in drawn frames that are not paused),
// then gives way to its next page; a request (a bonus picked up, a level
// start) shows a page at once unless the shown page has a higher priority
// and the request is not forced. Showing the shown page again prolongs it by
// its delay.
//
//   <Pager>
//     <Page delay="300" next_page="0" priority="0"> <Indicator .../>... </Page>
//   </Pager>          (under GameScreenPanel; pages counted from 0)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gameplay/game_state_indicator.h"

class CInfoPager {
public:
    struct Page {
        std::vector<std::shared_ptr<CGameStateIndicator>> indicators;
        int next_page = 0;
        int delay = 0;
        int priority = 0;
        int time_left = 0;
    };

    // Reads the pages of the file and shows page 0.
    CInfoPager(IHudGame& game, const std::string& file);

    bool RequestPage(unsigned page, bool forced);
    bool SelectPage(unsigned page);
    // Draws the shown page, then counts its time.
    void Render();
    void Tick();
    unsigned GetActivePage() const { return _active_page; }
    size_t GetPageCount() const { return _pages.size(); }
    int GetTimeLeft() const { return _pages.empty() ? 0 : _pages[_active_page].time_left; }

private:
    std::vector<Page> _pages;
    unsigned _active_page = 0;
    IHudGame& _game;
};
