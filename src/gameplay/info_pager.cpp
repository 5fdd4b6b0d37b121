// The information pager; see info_pager.h.
#include "gameplay/info_pager.h"

#include "engine/log_file.h"
#include "engine/whole_numbers.h"
#include "engine/xml_file.h"
#include "weapons/content_limits.h"

CInfoPager::CInfoPager(IHudGame& game, const std::string& file) : _game(game)
{
    CXMLFile xml;
    // A file that fails to load leaves the pager with no pages.
    if (xml.TryLoad(file)) {
        const CXMLNodeList pages = xml.SelectNodes("//GameScreenPanel/Pager/Page", content_limits::kMaxPanelItems);
        for (int i = 0; i < pages.GetCount(); ++i) {
            const CXMLNode node = pages[i];
            Page page;
            // Ticks the page shows; the next page is checked when it is turned
            // to; priorities are only compared.
            page.delay = node.GetAttributeInt("delay", 0, 0, content_limits::kMaxTicks);
            page.next_page = node.GetAttributeInt("next_page", 0);
            page.priority = node.GetAttributeInt("priority", 0);
            const CXMLNodeList indicators = node.SelectNodes("Indicator", content_limits::kMaxPanelItems);
            for (int k = 0; k < indicators.GetCount(); ++k) {
                // Each indicator reads the same game interface as the pager.
                auto indicator = std::make_shared<CGameStateIndicator>(game);
                indicator->Load(indicators[k]);
                page.indicators.push_back(std::move(indicator));
            }
            _pages.push_back(std::move(page));
        }
    }
    // A pager without pages shows and counts nothing.
    if (!_pages.empty())
        SelectPage(0);
}

bool CInfoPager::SelectPage(unsigned page)
{
    // An out-of-range page is reported through the assertion and refused, and the shown page stays
    // as it was.
    if (!LOG_ASSERT(page < _pages.size()))
        return false;
    if (page == _active_page) {
        // Asked for again and again (bonus after bonus), the page's time
        // grows but stays an int.
        _pages[page].time_left = SaturatingAdd(_pages[page].time_left, _pages[page].delay);
    } else {
        // Switching starts the new page at its full delay, e.g. delay 300 gives 300 counted
        // frames.
        _active_page = page;
        _pages[page].time_left = _pages[page].delay;
    }
    return true;
}

bool CInfoPager::RequestPage(unsigned page, bool forced)
{
    // Unlike SelectPage, a bad request is logged as an error rather than asserted.
    if (page >= _pages.size()) {
        GetLog().Print(LOG_ERROR, "Error: Trying to switch to invalid pager page %d!", int(page));
        return false;
    }
    // A lower-priority request is dropped but still reports success. Equal priority wins, so a
    // request at priority 2 replaces a shown page of priority 2.
    if (!forced && _pages[page].priority < _pages[_active_page].priority)
        return true;
    return SelectPage(page);
}

void CInfoPager::Render()
{
    if (_pages.empty())
        return;
    for (const auto& indicator : _pages[_active_page].indicators)
        indicator->Render();
    // Time is counted after drawing. With delay 1, time_left goes 1 to 0 in the first Tick, so the
    // page is drawn exactly once; delay 0 also gives one frame.
    Tick();
}

void CInfoPager::Tick()
{
    // Paused frames are not counted, so no page runs out while the game is paused.
    if (_pages.empty() || _game.IsPaused())
        return;
    Page& page = _pages[_active_page];
    page.time_left -= 1;
    if (page.time_left > 0)
        return;
    unsigned next = unsigned(page.next_page);
    // A negative or too large next_page is logged each time it comes up. The shown page is then
    // selected again, which adds its delay, so the page stays on screen.
    if (page.next_page < 0 || next >= _pages.size()) {
        GetLog().Print(LOG_ERROR, "Error: Pager page's %d next_page %d is invalid!", int(_active_page), page.next_page);
        next = _active_page;
    }
    SelectPage(next);
}
