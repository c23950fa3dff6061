/*
 * Finds popup menus among the display's override-redirect windows and works them with the pointer.
 * A list from popupsShowing, taken before a menu opens, lets the waits pick out new windows by id,
 * and MenuRows tells the wanted menu by its height. The area found then turns a submenu row's
 * index into a screen point to click.
 */
#include "PopupMenus.h"

#include <algorithm>

namespace yndwindow
{
int MenuRows::height() const
{
    int h = 2 * border;
    for (auto r : rows)
        h += heightOf (r);
    return h;
}

// Rows item, separator, item with index 2 give 6 + 28 + 9 + 14 = 57. The index must be below
// rows.size().
int MenuRows::centreOf (size_t index) const
{
    int y = border;
    for (size_t i = 0; i < index; ++i)
        y += heightOf (rows[i]);
    return y + heightOf (rows[index]) / 2;
}

std::vector<unsigned long> popupsShowing()
{
    std::vector<unsigned long> ids;
    for (const auto& w : display()->topWindows())
        if (w.overrideRedirect)
            ids.push_back (w.id);
    return ids;
}

bool anyPopupBeyond (const std::vector<unsigned long>& known)
{
    const auto now = popupsShowing();
    return std::any_of (now.begin(), now.end(),
                        [&] (auto id) { return std::find (known.begin(), known.end(), id) == known.end(); });
}

juce::Rectangle<int> waitForPopup (const std::vector<unsigned long>& before,
                                   const std::function<bool (const TopWindow&)>& test, int timeoutMs)
{
    juce::Rectangle<int> found;
    pumpUntil (
        [&] {
            for (const auto& w : display()->topWindows())
                if (w.overrideRedirect && std::find (before.begin(), before.end(), w.id) == before.end() && test (w))
                    found = { w.x, w.y, w.width, w.height };
            // A match with no width or height counts as not found, so the wait goes on.
            return ! found.isEmpty();
        },
        timeoutMs);
    return found;
}

juce::Rectangle<int> waitForMenu (const std::vector<unsigned long>& before, const MenuRows& rows, int timeoutMs)
{
    return waitForPopup (before, [&rows] (const TopWindow& w) { return w.height == rows.height(); }, timeoutMs);
}

void MenuHand::pointAt (juce::Point<int> p)
{
    // Stepping off first gives movement even when the pointer already rests on p, as on
    // openSubmenu's later attempts.
    pointer.moveTo (p.translated (-6, 0));
    pointer.moveTo (p);
}

juce::Rectangle<int> MenuHand::openSubmenu (juce::Point<int> row, const MenuRows& subRows)
{
    // Taken once, ahead of the attempts, so a submenu that shows late still counts as new on the
    // next one.
    const auto before = popupsShowing();
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        pointAt (row);
        const auto sub = waitForMenu (before, subRows, 1500);
        if (! sub.isEmpty())
            return sub;
    }
    return {};
}

// If known holds the clicked menu itself, the result can be true while that menu is still open.
bool MenuHand::clickRow (juce::Point<int> row, const std::vector<unsigned long>& known)
{
    pointAt (row);
    pump (300);
    pointer.click (row);
    const bool closed = pumpUntil ([&] { return ! anyPopupBeyond (known); }, 3000);
    pump (200);
    return closed;
}

bool MenuHand::clickSubmenuRow (juce::Point<int> row, juce::Rectangle<int> submenu, const MenuRows& subRows,
                                size_t subRow, const std::vector<unsigned long>& known)
{
    const juce::Point<int> item (submenu.getCentreX(), submenu.getY() + subRows.centreOf (subRow));
    pointer.moveTo ({ item.x, row.y }); // sideways along the row into the submenu
    return clickRow (item, known);
}
} // namespace yndwindow
