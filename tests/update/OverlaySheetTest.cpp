// Writes a contact sheet of the update overlay for a person to inspect: every state
// over the editor at 960 x 600 and at the small 720 x 450 window, and a panel cut by a
// window too low for all of it.
#include "OverlayStage.h"
#include "support/ContactSheetGrid.h"

#include <gtest/gtest.h>

using namespace halvern::update;
using namespace halvern::update::test;

namespace
{
// Indexed by the state's number, so the order must follow the states. "hidden" is not drawn but
// keeps index 0 filled, which puts "update available" at 3.
const char* const stateNames[] = { "hidden",           "checking",       "up to date",
                                   "update available", "downloading",    "verifying",
                                   "ready to install", "installer open", "error" };
} // namespace

TEST (UpdateOverlaySheet, WritesEveryState)
{
    ynd::test::ContactSheetGrid sheet (2000, 5200);

    for (auto [w, h] : { std::pair{ 960, 600 }, std::pair{ 720, 450 } })
    {
        for (int state = 1; state <= 8; ++state)
        {
            // Each picture gets its own editor and checker, so nothing carries over from the
            // previous state. The checker holds a pointer to the editor and is declared after it,
            // so it is destroyed first.
            StandInEditor editor;
            editor.setSize (w, h);
            UpdateChecker checker ("Yondering", "1.0.0", &editor, nullptr);
            // State 3 at the small size is staged without notes, so the sheet shows the panel both
            // with and without them.
            stage (checker, state,
                   state == 3 && w == 720 ? juce::String()
                                          : juce::String ("Better rooms.\nQuieter tails.\nThe Hall no longer clicks "
                                                          "when its size changes, and the meters follow the "
                                                          "output more closely."));
            sheet.add (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f),
                       juce::String (state) + " " + stateNames[state] + ", " + juce::String (w) + " x " +
                           juce::String (h) + (state == 3 && w == 720 ? ", no notes" : ""));
        }
        sheet.newRow();
    }

    for (auto [w, h] : { std::pair{ 720, 220 }, std::pair{ 480, 150 } })
    {
        StandInEditor editor;
        editor.setSize (w, h);
        UpdateChecker checker ("Yondering", "1.0.0", &editor, nullptr);
        stage (checker, UpdateChecker::updateAvailable);
        // The caption gives the notes' height in pixels, so the effect of the low window can be
        // read as a number.
        sheet.add (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f),
                   "3 cut at " + juce::String (w) + " x " + juce::String (h) + ": notes " +
                       juce::String (checker.getOverlay()->notes.getHeight()));
    }

    const juce::File file (YND_CONTACT_SHEET);
    file.getParentDirectory().createDirectory();
    // FileOutputStream continues at the end of an existing file, so an old sheet has to go first
    // or the new image would follow its bytes.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat png;
    // Crops the unused canvas. The last row was not closed with newRow, so its height is added to
    // y, plus a 20 pixel margin.
    ASSERT_TRUE (
        png.writeImageToStream (sheet.image.getClippedImage ({ 0, 0, 2000, sheet.y + sheet.rowHeight + 20 }), out));
    std::cout << "contact sheet: " << file.getFullPathName() << "\n";
}
