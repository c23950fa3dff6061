// Not a check but pictures for a person: the real MENU popup open over the
// window with a category and the User submenu, and the alert of a damaged
// preset, written to build/contact-sheets/presets.png.

#include "PresetTestSupport.h"

using namespace presettest;

namespace
{
juce::Image paint (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

// The popup windows on the desktop that were not there before, front last.
std::vector<juce::Component*> newWindows (const std::vector<juce::Component*>& before)
{
    std::vector<juce::Component*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (std::find (before.begin(), before.end(), desktop.getComponent (i)) == before.end())
            found.push_back (desktop.getComponent (i));
    return found;
}

std::vector<juce::Component*> desktopWindows() { return newWindows ({}); }

struct PresetContactSheet : EditorFixture
{
    // The window with the real MENU popup open, keyed down to the row'th
    // selectable item and into its submenu.
    juce::Image menuOpen (int row)
    {
        auto& shown = openMenuFrom (editor->menuKey);
        const auto before = desktopWindows();
        juce::PopupMenu menu = shown.menu;
        menu.showMenuAsync (shown.options);
        auto windows = newWindows (before);
        EXPECT_EQ (windows.size(), 1u);
        if (windows.empty())
            return {};
        for (int i = 0; i < row; ++i)
            windows[0]->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        windows[0]->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
        windows = newWindows (before);
        EXPECT_EQ (windows.size(), 2u);

        auto picture = paint (*editor);
        juce::Graphics g (picture);
        for (auto* w : windows)
            g.drawImageAt (paint (*w), w->getScreenX(), w->getScreenY());
        juce::PopupMenu::dismissAllActiveMenus();
        return picture;
    }

    juce::Image alertOpen()
    {
        writePreset ("Cut", "<Yondering product=\"Yondering\"><PARAM id=\"mix\" value=\"1\"/>");
        editor->loadPreset (presetsFolder().getChildFile ("Cut.yonderingpreset"));
        auto picture = paint (*editor);
        if (alerts.empty() || alerts.back() == nullptr)
            return picture;
        auto& alert = *alerts.back().getComponent();
        juce::Graphics g (picture);
        g.drawImageAt (paint (alert), (picture.getWidth() - alert.getWidth()) / 2,
                       (picture.getHeight() - alert.getHeight()) / 2);
        delete &alert;
        return picture;
    }
};
} // namespace

TEST_F (PresetContactSheet, MenuAndAlert)
{
    for (const auto* n : { "Take 10", "take 2", "Take 1" })
        writePreset (n, "x");
    processor.setCurrentProgram (4); // Video / Far Shout, ticked in the Video submenu
    editor->refreshControls();
    const auto video = menuOpen (4); // Behind The Lead, Vocal, Drums, Video
    processor.userPresetName = "take 2";
    editor->refreshControls();
    const auto user = menuOpen (7); // ... Mix, Live, User
    const auto alert = alertOpen();

    juce::Image sheet (juce::Image::RGB, 960, 1800, true);
    {
        juce::Graphics g (sheet);
        int y = 0;
        for (const auto* picture : { &video, &user, &alert })
        {
            g.drawImageAt (*picture, 0, y);
            y += 600;
        }
    }
    const juce::File file (YND_CONTACT_SHEET);
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    out.setPosition (0);
    out.truncate();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
}
