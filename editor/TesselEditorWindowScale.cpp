#include "editor/TesselEditor.h"

#include <cmath>

// The window scale is one key of a small per-user properties file, opened
// and closed for every read and write so that all instances share it.

juce::File TesselEditor::settingsFileOverride;

juce::PropertiesFile::Options TesselEditor::settingsOptions (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.folderName = "Halvern";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.millisecondsBeforeSaving = 0;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::File TesselEditor::settingsFile()
{
    if (settingsFileOverride != juce::File())
        return settingsFileOverride;
    const auto options = settingsOptions ("Yondering");
#if JUCE_LINUX || JUCE_BSD
    // The user's configuration folder (~/.config), not a folder of its own in home.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (options.folderName)
        .getChildFile (options.applicationName + options.filenameSuffix);
#else
    return options.getDefaultFile();
#endif
}

float TesselEditor::readWindowScale()
{
    const juce::PropertiesFile file (settingsFile(), settingsOptions ("Yondering"));
    const auto v = (float) file.getDoubleValue ("windowScale", 1.0);
    if (! std::isfinite (v))
        return 1.0f;
    return juce::jlimit (0.75f, 2.0f, v);
}

void TesselEditor::saveWindowScale()
{
    juce::PropertiesFile file (settingsFile(), settingsOptions ("Yondering"));
    const float x = juce::jlimit (0.75f, 2.0f, canvasScale());
    file.setValue ("windowScale", juce::String (x, 4));
    file.saveIfNeeded();
}
