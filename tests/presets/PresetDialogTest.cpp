// Saving and loading presets through the window's file dialog. The system
// dialog cannot be driven from a test: the window's one chooser seam hands
// the request here, and the test answers with a file or a cancel.

#include "PresetTestSupport.h"

using namespace presettest;

namespace
{
// Sums of juce::FileBrowserComponent flags: 134 is saveMode (2) plus canSelectFiles (4) plus
// warnAboutOverwriting (128), and 5 is openMode (1) plus canSelectFiles (4).
constexpr int saveFlags = 134, loadFlags = 5;

using PresetDialogs = EditorFixture;
} // namespace

TEST_F (PresetDialogs, SaveProposesTheCurrentPresetsNameInThePresetsFolder)
{
    struct Case
    {
        const char* name;
        int program;
        juce::String user;
        juce::Component* key; // null: the MENU item "Save preset…"
        juce::String proposed;
    };
    // The proposed name leaves out the category: program 4 is shown as "Video / Far Shout" but
    // proposed as "Far Shout". A user preset's name wins over the program, which is 4 in the third
    // case too.
    const std::vector<Case> cases = {
        { "categorised factory preset", 4, {}, &editor->saveKey, "Far Shout.yonderingpreset" },
        { "uncategorised factory preset", 0, {}, &editor->saveKey, "Behind The Lead.yonderingpreset" },
        { "user preset", 4, "take 2", &editor->saveKey, "take 2.yonderingpreset" },
        { "from the menu", 13, {}, nullptr, "Back Of The Stage.yonderingpreset" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts without the folder, so the check below that it is a directory shows
        // that asking for the dialog creates it.
        presetsFolder().deleteRecursively();
        processor.setCurrentProgram (c.program);
        processor.userPresetName = c.user;
        // The requests of earlier cases stay in the list, so a new one is recognised by the count
        // growing by one.
        const auto before = dialogs.size();
        if (c.key != nullptr)
            click (*c.key);
        else
            choose (20002);
        ASSERT_EQ (dialogs.size(), before + 1);
        const auto& r = dialogs.back().request;
        EXPECT_EQ (r.title, "Save preset");
        EXPECT_EQ (r.flags, saveFlags);
        // Checked apart from the sum above, so that the warning stays required even if someone
        // changes saveFlags.
        EXPECT_TRUE ((r.flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0);
        EXPECT_EQ (r.filter, "*.yonderingpreset");
        EXPECT_EQ (r.startFile, presetsFolder().getChildFile (c.proposed));
        EXPECT_TRUE (presetsFolder().isDirectory()); // the dialog opens in a folder that exists
        EXPECT_EQ (dialogs.back().chooser, editor->fileChooser.get());
    }
}

TEST_F (PresetDialogs, SavingWritesThePresetAndShowsItsName)
{
    processor.setCurrentProgram (9);
    click (editor->saveKey);
    ASSERT_EQ (dialogs.size(), 1u);
    // Answers with the proposed file unchanged, as a user does who confirms straight away. Program
    // 9 is "Drums / Far Room Kit", hence the file name expected below.
    dialogs[0].done (dialogs[0].request.startFile);

    EXPECT_TRUE (presetsFolder().getChildFile ("Far Room Kit.yonderingpreset").existsAsFile());
    EXPECT_EQ (processor.userPresetName, "Far Room Kit");
    EXPECT_EQ (editor->presetField.name, "Far Room Kit");
    EXPECT_EQ (editor->presetField.tag, "USER");

    // A name chosen with another extension gets the preset extension.
    click (editor->saveKey);
    // The extension is replaced, not appended: "Rooms.txt" becomes "Rooms.yonderingpreset", and
    // the field shows "Rooms".
    dialogs.back().done (presetsFolder().getChildFile ("Rooms.txt"));
    EXPECT_TRUE (presetsFolder().getChildFile ("Rooms.yonderingpreset").existsAsFile());
    EXPECT_EQ (editor->presetField.name, "Rooms");
}

TEST_F (PresetDialogs, CancelledDialogsChangeNothing)
{
    processor.setCurrentProgram (2);
    editor->refreshControls();
    const auto before = values (processor);
    click (editor->saveKey);
    choose (20003);
    ASSERT_EQ (dialogs.size(), 2u);
    // An empty File stands for a cancelled dialog. The load request has replaced the save request
    // by now, so the answer goes to the second one.
    dialogs[1].done (juce::File());

    // Opening a dialog may create the folder, so the check is for files in it and not for the
    // folder itself.
    EXPECT_EQ (presetsFolder().findChildFiles (juce::File::findFiles, false).size(), 0);
    EXPECT_EQ (values (processor), before);
    EXPECT_TRUE (processor.userPresetName.isEmpty());
    EXPECT_EQ (editor->presetField.name, "Drums / Stairwell Drums");
}

TEST_F (PresetDialogs, LoadOpensInThePresetsFolderAndLoadsTheChosenFile)
{
    processor.setCurrentProgram (12);
    // The mix is moved off program 12's own value before saving, so the values compared at the end
    // must come from the file and not just from selecting the program again.
    drag (*processor.apvts.getParameter ("mix"), 0.25f);
    ASSERT_TRUE (ynd::savePresetFile (processor, presetsFolder().getChildFile ("Yard.yonderingpreset")).ok);
    const auto saved = values (processor);
    // Puts the processor in another state, program 0 with default values, so that the load has
    // something to change. The file brings back the program number as well as the parameters.
    processor.resetToDefault();
    editor->refreshControls();

    choose (20003);
    ASSERT_EQ (dialogs.size(), 1u);
    const auto& r = dialogs[0].request;
    EXPECT_EQ (r.title, "Load preset");
    EXPECT_EQ (r.flags, loadFlags);
    EXPECT_EQ (r.filter, "*.yonderingpreset");
    EXPECT_EQ (r.startFile, presetsFolder());
    EXPECT_TRUE (r.startFile.isDirectory());

    dialogs[0].done (presetsFolder().getChildFile ("Yard.yonderingpreset"));
    EXPECT_EQ (values (processor), saved);
    EXPECT_EQ (processor.getCurrentProgram(), 12);
    EXPECT_EQ (editor->presetField.name, "Yard");
    EXPECT_EQ (editor->presetField.tag, "USER");
}

TEST_F (PresetDialogs, ASecondDialogReplacesTheFirst)
{
    processor.setCurrentProgram (7);
    click (editor->saveKey);
    choose (20003);
    ASSERT_EQ (dialogs.size(), 2u);
    EXPECT_EQ (editor->fileChooser.get(), dialogs[1].chooser);
    EXPECT_EQ (editor->chooserLaunches, 2);

    // The replaced dialog is gone: an answer from it is dropped.
    dialogs[0].done (dialogs[0].request.startFile);
    // The first request was for a save, so if its answer were still obeyed the proposed file would
    // now exist and its name would be in force.
    EXPECT_FALSE (dialogs[0].request.startFile.exists());
    EXPECT_TRUE (processor.userPresetName.isEmpty());

    ASSERT_TRUE (ynd::savePresetFile (processor, presetsFolder().getChildFile ("Row.yonderingpreset")).ok);
    // Cleared so that "Row" at the end can only have been set by the load from the second dialog.
    processor.userPresetName.clear();
    dialogs[1].done (presetsFolder().getChildFile ("Row.yonderingpreset"));
    EXPECT_EQ (processor.userPresetName, "Row");
}

TEST_F (PresetDialogs, AnAnswerAfterTheWindowClosedIsDropped)
{
    click (editor->saveKey);
    // The callback and the file are copied out first, and the callback is called after the editor
    // is destroyed. It must notice that by itself and touch neither the editor nor the disk.
    auto done = dialogs[0].done;
    const auto proposed = dialogs[0].request.startFile;
    editor.reset();
    done (proposed);
    EXPECT_FALSE (proposed.exists());
    EXPECT_TRUE (processor.userPresetName.isEmpty());
}
