// "Open presets folder" hands the folder to the desktop's opener as one
// argument, never through a shell, whatever characters the path holds.

#include "editor/TesselEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST (PresetsFolderOpener, PassesThePathAsOneArgumentWithoutAShell)
{
    juce::TemporaryFile scratch ("ynd-opener");
    const auto bin = scratch.getFile().getChildFile ("bin");
    const auto record = scratch.getFile().getChildFile ("arguments.txt");
    // A shell would run these in the working folder: no slash, as in a folder name.
    const auto markerName = "ynd-opener-ran-" + juce::String::toHexString (juce::Random().nextInt64());
    const auto marker = juce::File::getCurrentWorkingDirectory().getChildFile (markerName);
    ASSERT_TRUE (bin.createDirectory());

    // A stand-in for xdg-open that writes down what it was given.
    const auto opener = bin.getChildFile ("xdg-open");
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.getFullPathName()
                                         + ".part\"\nmv \"" + record.getFullPathName() + ".part\" \""
                                         + record.getFullPathName() + "\"\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    const auto folder = scratch.getFile().getChildFile ("Tom's \"Presets\" $(touch " + markerName + ") `touch "
                                                        + markerName + "` ; touch " + markerName);
    ASSERT_TRUE (folder.createDirectory());

    const juce::String oldPath (std::getenv ("PATH"));
    setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    const bool asked = TesselEditor::openFolderInFileManager (folder);
    setenv ("PATH", oldPath.toRawUTF8(), 1);
    ASSERT_TRUE (asked);

    for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
        juce::Thread::sleep (10);
    juce::StringArray lines;
    record.readLines (lines);
    lines.removeEmptyStrings (false);
    EXPECT_EQ (lines, (juce::StringArray { "1", folder.getFullPathName() }));
    EXPECT_FALSE (marker.exists());
    scratch.getFile().deleteRecursively();
}
