#pragma once

#include "WindowTestSupport.h"

#include <functional>
#include <vector>

// The plug-in's popup menus as a person sees and uses them on the screen: each
// is a popup window of its own (override-redirect, which no window manager
// handles), found by the height its rows add up to, and worked with the pointer.
namespace yndwindow
{
// The rows of one of the plug-in's popup menus at menu scale 1, top to bottom,
// as its look lays them out. The height they add up to must be the height of
// the menu's window, which tells the menu apart from other windows and checks
// the description.
struct MenuRows
{
    enum Row
    {
        item,
        header,
        separator
    };
    std::vector<Row> rows;

    static constexpr int border = 6;
    static int heightOf (Row r) { return r == item ? 28 : r == header ? 24 : 9; }
    int height() const;
    // The vertical centre of a row, from the menu's top edge.
    int centreOf (size_t index) const;
};

// The popup windows showing now, and whether any shows that is not in a list.
std::vector<unsigned long> popupsShowing();
bool anyPopupBeyond (const std::vector<unsigned long>& known);

// Waits for a popup that was not showing before and passes the test; its
// screen area, or an empty one when none came.
juce::Rectangle<int> waitForPopup (const std::vector<unsigned long>& before,
                                   const std::function<bool (const TopWindow&)>& test, int timeoutMs = 3000);
juce::Rectangle<int> waitForMenu (const std::vector<unsigned long>& before, const MenuRows& rows,
                                  int timeoutMs = 3000);

// A person's hand on the menus.
class MenuHand
{
public:
    explicit MenuHand (Pointer& p) : pointer (p) {}

    // Onto a point of a menu as a hand gets there: a little short of it, then on it.
    void pointAt (juce::Point<int> p);
    // Rests on a row that opens a submenu until the submenu shows; its area.
    juce::Rectangle<int> openSubmenu (juce::Point<int> row, const MenuRows& subRows);
    // Clicks a row: on it, a moment's rest (a menu ignores a release just after
    // it opened), a click. True when every popup beyond `known` then went away.
    bool clickRow (juce::Point<int> row, const std::vector<unsigned long>& known);
    // Clicks a row of the submenu (its area) that the row of its menu opened,
    // moving sideways along that row into the submenu first, as clickRow does.
    bool clickSubmenuRow (juce::Point<int> row, juce::Rectangle<int> submenu, const MenuRows& subRows,
                          size_t subRow, const std::vector<unsigned long>& known);

private:
    Pointer& pointer;
};
} // namespace yndwindow
