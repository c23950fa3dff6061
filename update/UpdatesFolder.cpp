/*
 * Gives each download its own randomly named folder directly below a common parent, and deletes
 * such folders again. makeDownloadFolder runs prepareUpdatesFolder first and returns an invalid
 * File if that fails. Both removal functions pass through the isInsideUpdatesFolder test, so a
 * path elsewhere is ignored. No state is kept between calls: the productKey prefix in the name is
 * what ties a folder to its later cleanup.
 */
#include "update/UpdatesFolder.h"

#if !JUCE_WINDOWS
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace halvern::update
{
juce::File defaultUpdatesFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Halvern Updates");
}

#if JUCE_WINDOWS
bool prepareUpdatesFolder (const juce::File& folder)
{
    folder.createDirectory();
    return folder.isDirectory();
}
#else
bool prepareUpdatesFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();

    if (path.isEmpty() || !folder.getParentDirectory().createDirectory())
        return false;

    ::mkdir (path.toRawUTF8(), 0700); // fails harmlessly when it exists; checked below

    struct stat info
    {
    };

    // lstat reports on a link itself, not its target, so a link under this name fails the S_ISDIR
    // test.
    if (::lstat (path.toRawUTF8(), &info) != 0 || !S_ISDIR (info.st_mode) || info.st_uid != ::geteuid())
        return false;

    // Any group or other bit calls for the chmod: 0755 & 077 leaves 055, while 0700 leaves 0 and
    // skips it.
    return (info.st_mode & 077) == 0 || ::chmod (path.toRawUTF8(), 0700) == 0;
}
#endif

bool isInsideUpdatesFolder (const juce::File& folder, const juce::File& updatesFolder)
{
    const auto path = folder.getFullPathName();
    const auto parent = updatesFolder.getFullPathName();

    return juce::File::isAbsolutePath (path) && juce::File::isAbsolutePath (parent) && folder != updatesFolder &&
           folder.getParentDirectory() == updatesFolder && folder.getFileName().isNotEmpty();
}

void removeDownloadFolder (const juce::File& folder, const juce::File& updatesFolder)
{
    if (!isInsideUpdatesFolder (folder, updatesFolder))
        return;

    // A link to a directory also passes isDirectory, so links must be tested for first.
    if (folder.isSymbolicLink())
        folder.deleteFile();
    else if (folder.isDirectory())
        folder.deleteRecursively (false);
}

void removeOldDownloads (const juce::File& updatesFolder, const juce::String& productKey)
{
    // The dash stops key "abc" from matching a folder named "abcd-1f".
    const auto prefix = productKey + "-";

    for (auto& child :
         updatesFolder.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::no))
        if (child.getFileName().startsWith (prefix) && !child.isSymbolicLink())
            removeDownloadFolder (child, updatesFolder);
}

juce::File makeDownloadFolder (const juce::String& productKey, const juce::File& updatesFolder)
{
    if (!prepareUpdatesFolder (updatesFolder))
        return {};

    juce::Random random;
    random.setSeedRandomly();
    const auto name = productKey + "-" + juce::String::toHexString (random.nextInt64()).toLowerCase();
    auto folder = updatesFolder.getNonexistentChildFile (name, {}, false);

    return folder.createDirectory().wasOk() && folder.isDirectory() ? folder : juce::File();
}
} // namespace halvern::update
