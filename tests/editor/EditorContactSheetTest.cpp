// Writes pictures of the whole window for a person to look at: the window at
// three sizes and two other shapes, and a sheet of its states. Written under build/contact-sheets/.
#include "EditorTestSupport.h"
#include "MenuPicture.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
// The build passes this folder in as a macro, and juce::File expects an absolute path there.
const juce::File sheetDir { YND_CONTACT_SHEET_DIR };

// The name may contain a subfolder, as in "editor-states/01.png", so the file's own parent
// directory is created. A failed ASSERT leaves only this helper: the test is marked failed but
// goes on to its next picture.
void writePng (const juce::Image& image, const juce::String& name)
{
    const auto file = sheetDir.getChildFile (name);
    file.getParentDirectory().createDirectory();
    // FileOutputStream appends to an existing file, so without the deletion a second run would put
    // the new PNG behind the old bytes.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat png;
    ASSERT_TRUE (png.writeImageToStream (image, out));
}

struct ContactSheet : EditorFixture
{
    // A few ticks with sound playing, so meters, strip and lamps show something.
    void playAndTick (float amplitude, int ticks)
    {
        // The timer is called by hand and the test's clock moves with it. Each tick plays two
        // blocks of 512 samples, about 21 ms at 48 kHz, and advances the clock by 33 ms.
        for (int i = 0; i < ticks; ++i)
        {
            play (amplitude, 2);
            nowMs += 33.0;
            editor->timerCallback();
        }
    }

    juce::Image window() { return render (*editor); }

    // Draws into the image's own pixels, which copies of a juce::Image share, and covers the
    // bottom 22 rows.
    void label (juce::Image& image, const juce::String& text)
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.fillRect (0, image.getHeight() - 22, image.getWidth(), 22);
        g.setColour (juce::Colours::yellow);
        g.setFont (14.0f);
        g.drawText (text, 6, image.getHeight() - 22, image.getWidth() - 12, 22, juce::Justification::centredLeft);
    }
};

TEST_F (ContactSheet, WindowAtThreeSizes)
{
    open();
    playAndTick (0.3f, 6);
    for (const auto [w, h] : { std::pair { 960, 600 }, { 1200, 750 }, { 1920, 1200 } })
    {
        editor->setSize (w, h);
        auto image = window();
        EXPECT_EQ (image.getWidth(), w);
        writePng (image, "editor-" + juce::String (w) + "x" + juce::String (h) + ".png");
    }
}

// Sizes a host gives when it ignores the window's shape: the canvas is centred.
TEST_F (ContactSheet, WindowOfOtherShapes)
{
    open();
    playAndTick (0.3f, 6);
    // At 8:5 a width of 1200 needs a height of 750, so 740 is too low; 1300 needs 812.5, so 966 is
    // too high.
    for (const auto [w, h] : { std::pair { 1200, 740 }, { 1300, 966 } })
    {
        editor->setSize (w, h);
        writePng (window(), "editor-" + juce::String (w) + "x" + juce::String (h) + ".png");
    }
}

TEST_F (ContactSheet, WindowStates)
{
    std::vector<std::pair<juce::String, juce::Image>> tiles;

    open();
    tiles.push_back ({ "At rest, nothing playing", window() });

    playAndTick (0.5f, 8);
    tiles.push_back ({ "Sound playing: meters, DISTANCE NOW, lamp glow", window() });

    editor->handleToolbarKey ("B");
    tiles.push_back ({ "B active", window() });
    editor->handleToolbarKey ("A");

    // Two separate gestures followed by one Undo leave a step in each direction, which lights both
    // keys.
    param ("distance").beginChangeGesture();
    param ("distance").setValueNotifyingHost (0.8f);
    param ("distance").endChangeGesture();
    param ("space").beginChangeGesture();
    param ("space").setValueNotifyingHost (0.9f);
    param ("space").endChangeGesture();
    editor->handleToolbarKey ("Undo");
    editor->timerCallback();
    tiles.push_back ({ "Undo and Redo enabled", window() });

    editor->handleEngageClick();
    editor->timerCallback();
    tiles.push_back ({ "ENGAGE off", window() });
    // Switched back on so that the remaining tiles show the engaged window.
    editor->handleEngageClick();

    editor->handleMidiLearnResult (1, "distance");
    editor->timerCallback();
    tiles.push_back ({ "DISTANCE armed for MIDI learn", window() });
    editor->handleMidiLearnResult (4, "distance");
    editor->timerCallback();

    {
        // The fixture only records popups, so the menu is painted onto a picture of the window.
        auto image = window();
        const auto menu = editor->buildSettingsMenu();
        drawMenuBelow (image, *editor->lookAndFeel, menu, editor->settingsKey.getBoundsInParent(), 1.0f);
        tiles.push_back ({ "SETTINGS popup", image });
    }
    {
        auto image = window();
        drawAboutBox (image, *editor->lookAndFeel, TesselEditor::aboutTitle(), TesselEditor::aboutMessage());
        tiles.push_back ({ "About box", image });
    }

    editor->notices.show();
    tiles.push_back ({ "Notices panel", window() });
    editor->notices.close();

    const int columns = 2, w = 960, h = 600;
    // Rounds up: nine tiles in two columns give (9 + 1) / 2 = 5 rows, and the last cell stays
    // grey.
    const int rows = ((int) tiles.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::RGB, columns * w, rows * h, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::darkgrey);
        for (size_t i = 0; i < tiles.size(); ++i)
        {
            // Saved before label() draws on the same pixels, so the single pictures have no
            // caption while the sheet does. Tile index 8 becomes "09.png" and lands at x 0, y
            // 2400.
            writePng (tiles[i].second, "editor-states/" + juce::String (i + 1).paddedLeft ('0', 2) + ".png");
            label (tiles[i].second, tiles[i].first);
            g.drawImageAt (tiles[i].second, (int) (i % columns) * w, (int) (i / columns) * h);
        }
    }
    writePng (sheet, "editor-states.png");

    // The popup at the two menu scales, larger, to check its text.
    for (const auto width : { 960, 1920 })
    {
        editor->setSize (width, width * 5 / 8);
        // Read after setSize, so that the picture uses the scale in force at this window width.
        const float menuScale = editor->lookAndFeel->menuScale;
        auto image = menuPicture (*editor->lookAndFeel, editor->buildSettingsMenu(), menuScale);
        writePng (image, "editor-settings-menu-" + juce::String (width) + ".png");
    }
}
} // namespace
