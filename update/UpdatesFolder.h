#pragma once

#include <juce_core/juce_core.h>

namespace halvern::update
{
// "Halvern Updates" in the user's temporary folder.
juce::File defaultUpdatesFolder();

// Creates the updates folder if needed and proves it safe to write and delete in. Where
// the temporary folder is shared between users (POSIX), the folder must be a real
// directory, not a symbolic link, owned by this user and private to them (0700).
bool prepareUpdatesFolder (const juce::File& folder);

// Deletes every real folder (never a link) directly in updatesFolder whose name starts
// with productKey and "-", with all its contents. Links inside are removed, not followed.
void removeOldDownloads (const juce::File& updatesFolder, const juce::String& productKey);

// A fresh, uniquely named, created download folder for productKey, or an invalid
// juce::File when the updates folder is not safe or the folder could not be made.
juce::File makeDownloadFolder (const juce::String& productKey,
                               const juce::File& updatesFolder = defaultUpdatesFolder());

// True when folder lies directly inside the updates folder, both given by full paths: the
// only places the updater ever deletes.
bool isInsideUpdatesFolder (const juce::File& folder, const juce::File& updatesFolder);

// Deletes a download folder with its contents; a link is only unlinked. Anything that is
// not inside the updates folder is left alone.
void removeDownloadFolder (const juce::File& folder, const juce::File& updatesFolder);
} // namespace halvern::update
