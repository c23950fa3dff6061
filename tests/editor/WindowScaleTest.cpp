// The window scale kept in the settings file: what a new window opens at, and
// when a resize is stored.
#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
using WindowScaleTest = EditorFixture;

TEST_F (WindowScaleTest, OptionsNameTheFileAndItsFormat)
{
    const auto options = TesselEditor::settingsOptions ("Yondering");
    EXPECT_EQ (options.applicationName, "Yondering");
    EXPECT_EQ (options.folderName, "Halvern");
    EXPECT_EQ (options.filenameSuffix, ".settings");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    // With 0 a PropertiesFile saves as soon as a value changes, so the half-second delay tested
    // below comes from the editor's own timer.
    EXPECT_EQ (options.millisecondsBeforeSaving, 0);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.commonToAllUsers);
}

TEST_F (WindowScaleTest, TheUsersFileLivesInTheConfigurationFolder)
{
    // The override is emptied just long enough to compute the real user path and is put back
    // before the expectations run, so the tests keep to their own file.
    const juce::File saved = TesselEditor::settingsFileOverride;
    TesselEditor::settingsFileOverride = juce::File();
    const auto file = TesselEditor::settingsFile();
    TesselEditor::settingsFileOverride = saved;
    EXPECT_EQ (file, juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                         .getChildFile ("Halvern/Yondering.settings"));
    EXPECT_TRUE (file.isAChildOf (juce::File ("~"))) << "inside this test's own HOME";
    EXPECT_NE (juce::File ("~").getFullPathName(), "/root");
}

// Scales are clamped to 0.75 to 2, so "5" opens at 960 x 2 = 1920 and "0.1" at 720. "abc" reads as
// 0 and lands on the lower limit. "1e39" is beyond the range of a float and, like "inf" and "nan",
// falls back to scale 1 instead of being clamped.
TEST_F (WindowScaleTest, StoredValuesOpenTheWindowAsReadAndClamped)
{
    struct Case
    {
        const char* stored;
        int width, height;
    };
    for (const auto& c : { Case { "5", 1920, 1200 }, Case { "0.1", 720, 450 }, Case { "abc", 720, 450 },
                           Case { "1e39", 960, 600 }, Case { "1.25", 1200, 750 }, Case { "inf", 960, 600 },
                           Case { "nan", 960, 600 } })
    {
        settings.store (c.stored);
        auto& e = open();
        EXPECT_EQ (e.getWidth(), c.width) << c.stored;
        EXPECT_EQ (e.getHeight(), c.height) << c.stored;
        EXPECT_EQ (settings.storedScale(), c.stored) << "opening writes nothing";
        editor.reset();
    }
}

TEST_F (WindowScaleTest, NoFileOpensAtScaleOneAndConstructionWritesNothing)
{
    auto& e = open();
    EXPECT_EQ (e.getWidth(), 960);
    EXPECT_FALSE (e.saveSize.isTimerRunning());
    // Longer than the 500 ms of the save timer, so a store started by opening would have happened
    // by now.
    runMessages (600);
    EXPECT_FALSE (settings.file().exists());
}

// Five steps from 1200 to 1440 end in one stored value, 1440 / 960 = 1.5, written with four
// decimals. The wait of 700 ms leaves a margin over the 500 ms interval, and the timer must have
// stopped itself by then.
TEST_F (WindowScaleTest, AResizeIsStoredHalfASecondAfterTheLastStep)
{
    settings.store ("1.0000");
    auto& e = open();
    for (int w = 1200; w <= 1440; w += 60)
        e.setSize (w, w * 5 / 8);
    EXPECT_TRUE (e.saveSize.isTimerRunning());
    EXPECT_EQ (e.saveSize.getTimerInterval(), 500);
    EXPECT_EQ (settings.storedScale(), "1.0000") << "not yet";
    runMessages (700);
    EXPECT_FALSE (e.saveSize.isTimerRunning());
    EXPECT_EQ (settings.storedScale(), "1.5000");

    // Sizes outside the limits (a host ignoring them) store the clamped scale.
    e.setSize (2400, 1500);
    // Called directly to skip the timer. 2400 / 960 = 2.5 is stored as 2, and 600 / 960 = 0.625 as
    // 0.75.
    e.saveWindowScale();
    EXPECT_EQ (settings.storedScale(), "2.0000");
    e.setSize (600, 375);
    e.saveWindowScale();
    EXPECT_EQ (settings.storedScale(), "0.7500");
}

// Destroying the editor drops the pending store, so the scale of 1.5 that 1440 stands for never
// reaches the file, even after the interval has passed.
TEST_F (WindowScaleTest, ClosingWithinHalfASecondKeepsThePreviousValue)
{
    settings.store ("1.2500");
    auto& e = open();
    e.setSize (1440, 900);
    editor.reset();
    runMessages (700);
    EXPECT_EQ (settings.storedScale(), "1.2500");
}

TEST_F (WindowScaleTest, AnUnwritableFileIsNotReportedAndTheWindowKeepsItsSize)
{
    // No file can be created under /proc, so the store fails. The call still has to return and
    // leave the window as it was.
    TesselEditor::settingsFileOverride = juce::File ("/proc/yondering/not-here.settings");
    auto& e = open();
    e.setSize (1200, 750);
    e.saveWindowScale();
    EXPECT_EQ (e.getWidth(), 1200);
}
} // namespace
