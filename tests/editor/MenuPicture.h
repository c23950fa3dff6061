/*
 * Paints popup menus and an alert panel into images by calling the look-and-feel's own drawing
 * methods, with no window opened. A menu is measured in one pass and painted in a second, because
 * the image must have its size before drawing starts; an open submenu comes from the same function
 * calling itself. The other two helpers draw onto a window picture passed in by the caller and
 * change it in place. The look-and-feel's menuScale is shared state: one helper sets it and leaves
 * it set, another reads it, so it must be right beforehand.
 */
#pragma once

// Pictures of popups and alerts drawn through the editor's look-and-feel, as
// the library draws them; the real windows need a display.
#include "ui/LookAndFeel.h"
#include "ui/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace editortest
{
// A popup menu at the given menu scale; the first submenu is drawn open beside it.
inline juce::Image menuPicture (tessel::LookAndFeel& lnf, const juce::PopupMenu& menu, float menuScale,
                                bool openSubMenu = true)
{
    // Set before the border and the items are measured.
    lnf.menuScale = menuScale;
    const int standard = juce::roundToInt (28.0f * menuScale), border = lnf.getPopupMenuBorderSize();

    struct Row
    {
        juce::PopupMenu::Item item;
        int height;
    };
    std::vector<Row> rows;
    int width = 0, height = 2 * border;
    const juce::PopupMenu* subMenu = nullptr;
    int subMenuY = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        int w = 0, h = 0;
        if (item.isSectionHeader)
        {
            // Measured without a standard height, then enlarged with integer division: 100 by 20
            // becomes 125 by 30.
            lnf.getIdealPopupMenuItemSize (item.text, false, -1, w, h);
            h += h / 2;
            w += w / 4;
        }
        else
            lnf.getIdealPopupMenuItemSize (item.text, item.isSeparator, standard, w, h);
        if (subMenu == nullptr && item.subMenu != nullptr && openSubMenu)
        {
            subMenu = item.subMenu.get();
            // height already holds both borders, so taking one off gives this row's top. With a
            // border of 2 and two 28 px rows above, 60 - 2 = 58.
            subMenuY = height - border;
        }
        rows.push_back ({ item, h });
        width = std::max (width, w);
        height += h;
    }
    width += 2 * border;

    juce::Image sub;
    if (subMenu != nullptr)
        sub = menuPicture (lnf, *subMenu, menuScale, false);

    // A submenu low in the list can reach below its parent, so the taller extent counts.
    juce::Image image (juce::Image::ARGB, width + (sub.isValid() ? sub.getWidth() : 0),
                       std::max (height, sub.isValid() ? subMenuY + sub.getHeight() : 0), true);
    juce::Graphics g (image);
    lnf.drawPopupMenuBackground (g, width, height);
    int y = border;
    for (const auto& row : rows)
    {
        const juce::Rectangle<int> area (border, y, width - 2 * border, row.height);
        const auto& item = row.item;
        if (item.isSectionHeader)
            lnf.drawPopupMenuSectionHeader (g, area, item.text);
        else
            lnf.drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled, item.subMenu != nullptr && sub.isValid(),
                                   item.isTicked, item.subMenu != nullptr, item.text, item.shortcutKeyDescription,
                                   nullptr, nullptr);
        y += row.height;
    }
    if (sub.isValid())
        g.drawImageAt (sub, width, subMenuY);
    return image;
}

// Draws a popup into a window picture below an anchor (canvas coordinates),
// kept inside the window.
inline void drawMenuBelow (juce::Image& window, tessel::LookAndFeel& lnf, const juce::PopupMenu& menu,
                           juce::Rectangle<int> anchor, float canvasScale)
{
    const auto picture = menuPicture (lnf, menu, lnf.menuScale);
    const auto a = anchor.toFloat() * canvasScale;
    int x = juce::roundToInt (a.getRight()) - picture.getWidth();
    // The inner max keeps the upper limit from going negative when the picture is wider than the
    // window; x is then 0.
    x = juce::jlimit (0, std::max (0, window.getWidth() - picture.getWidth()), x);
    juce::Graphics g (window);
    g.drawImageAt (picture, x, juce::roundToInt (a.getBottom()) + 2);
}

// An alert with one OK button, centred on a window picture.
inline void drawAboutBox (juce::Image& window, tessel::LookAndFeel& lnf, const juce::String& title,
                          const juce::String& message)
{
    const int w = 380;
    juce::AttributedString string;
    string.append (title + "\n\n", lnf.getAlertWindowTitleFont(), tessel::palette()[4]);
    string.append (message, lnf.getAlertWindowMessageFont(), tessel::palette()[4]);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (string, (float) w - 40.0f);
    const int textHeight = (int) std::ceil (layout.getHeight());
    // 36 above the text and 70 below, where the button leaves gaps of 22 over it and 18 under it.
    const int h = 36 + textHeight + 70;

    juce::Graphics g (window);
    g.fillAll (juce::Colours::black.withAlpha (0.25f));
    g.setOrigin ({ (window.getWidth() - w) / 2, (window.getHeight() - h) / 2 });
    lnf.drawAlertPanel (g, { 0.0f, 0.0f, (float) w, (float) h }, { 20, 36, w - 40, textHeight }, layout);

    juce::TextButton ok ("OK");
    ok.setLookAndFeel (&lnf);
    ok.setBounds ((w - 96) / 2, h - 48, 96, 30);
    // Origins add up, so this is counted from the panel's corner.
    g.setOrigin (ok.getPosition());
    ok.paintEntireComponent (g, true);
    ok.setLookAndFeel (nullptr);
}
} // namespace editortest
