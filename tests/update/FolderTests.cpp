/*
 * Checks the file handling around a download on a real disk: preparing the updates folder, making
 * and removing the folders inside it, naming the installer, and verifying the finished file. Every
 * test gets a new scratch folder, and the updates folder is only a path inside it until a test or
 * the code under test creates something there. That leaves a test free to put a link or a plain
 * file in its place first. The checks rely on POSIX modes and symbolic links.
 */
#include "LoopbackServer.h"

#include "update/DownloadVerification.h"
#include "update/UpdatesFolder.h"

#include <juce_cryptography/juce_cryptography.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace halvern::update;
using namespace halvern::update::test;

namespace
{
class FolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("ynd-folder", {});
        ASSERT_TRUE (scratch.createDirectory().wasOk());
        updates = scratch.getChildFile ("Halvern Updates");
    }

    void TearDown() override { scratch.deleteRecursively(); }

    // Uses lstat so that a link reports its own mode and not its target's. The mask keeps only the
    // permission bits, and -1 for a failed call can never equal an expected mode such as 0700.
    static int modeOf (const juce::File& f)
    {
        struct stat info
        {
        };
        return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int)(info.st_mode & 0777) : -1;
    }

    juce::File scratch, updates;
};

struct PrepareCase
{
    const char* name;
    std::function<void (const juce::File& updates, const juce::File& scratch)> arrange;
    bool safe;
};

TEST_F (FolderTest, UpdatesFolderMustBeAPrivateRealDirectory)
{
    const std::vector<PrepareCase> cases{
        { "made fresh", [] (auto&, auto&) {}, true },
        { "existing and open to others, made private",
          [] (const juce::File& u, auto&)
          {
              // The mode is set in a separate call because the one used when a folder is created
              // is narrowed by the umask, while chmod sets exactly 0777.
              u.createDirectory();
              ::chmod (u.getFullPathName().toRawUTF8(), 0777);
          },
          true },
        { "a link to a folder",
          [] (const juce::File& u, const juce::File& s)
          {
              s.getChildFile ("real").createDirectory();
              // Makes u the link and "real" its target, so the updates path leads to a folder
              // somewhere else.
              s.getChildFile ("real").createSymbolicLink (u, true);
          },
          false },
        { "a dangling link",
          [] (const juce::File& u, const juce::File& s) { s.getChildFile ("nowhere").createSymbolicLink (u, true); },
          false },
        { "a file", [] (const juce::File& u, auto&) { u.create(); }, false },
    };

    for (auto& c : cases)
    {
        // The case before may have left a file, a link or a folder. The first call removes a link
        // or file, the second a folder with content; false keeps it from following links into
        // their targets.
        updates.deleteFile();
        updates.deleteRecursively (false);
        c.arrange (updates, scratch);

        EXPECT_EQ (prepareUpdatesFolder (updates), c.safe) << c.name;

        if (c.safe)
            EXPECT_EQ (modeOf (updates), 0700) << c.name;
    }

    EXPECT_FALSE (scratch.getChildFile ("nowhere").exists()) << "a dangling link is never followed";
}

// The updater deletes only folders directly inside its own updates folder, whatever
// path it is handed.
TEST_F (FolderTest, DeletesStayInsideTheUpdatesFolder)
{
    ASSERT_TRUE (prepareUpdatesFolder (updates));
    const auto download = makeDownloadFolder ("Yondering", updates);
    download.getChildFile ("Yondering-1.2.0-Setup.exe").create();
    const auto outside = scratch.getChildFile ("outside");
    // create() also makes the missing parent folders, which is how "outside" and, below, "inner"
    // come to exist.
    outside.getChildFile ("keep.txt").create();
    const auto nested = download.getChildFile ("inner");
    nested.getChildFile ("keep.txt").create();

    const std::vector<std::pair<const char*, juce::File>> refused{
        { "a folder beside the updates folder", outside },
        { "the updates folder itself", updates },
        { "its parent", scratch },
        { "a folder two levels down", nested },
        { "a path climbing out", juce::File (updates.getFullPathName() + "/../outside") },
        { "no path", juce::File() },
    };

    for (auto& [name, folder] : refused)
    {
        EXPECT_FALSE (isInsideUpdatesFolder (folder, updates)) << name;
        // Called even though the path was just refused, because the removal must make the same
        // check itself. The files looked up after the loop show that nothing was deleted.
        removeDownloadFolder (folder, updates);
    }

    EXPECT_TRUE (outside.getChildFile ("keep.txt").existsAsFile());
    EXPECT_TRUE (nested.getChildFile ("keep.txt").existsAsFile());
    EXPECT_FALSE (isInsideUpdatesFolder (download, juce::File())) << "no updates folder, no deletes";

    // The accepted case comes last, since removing the download folder also takes the nested one
    // that was checked above.
    EXPECT_TRUE (isInsideUpdatesFolder (download, updates));
    removeDownloadFolder (download, updates);
    EXPECT_FALSE (download.exists());
    EXPECT_TRUE (updates.isDirectory());
}

TEST_F (FolderTest, DownloadFoldersAreFreshAndUnique)
{
    // The updates folder has not been prepared here, so the first call has to create it as well.
    const auto a = makeDownloadFolder ("Yondering", updates);
    const auto b = makeDownloadFolder ("Yondering", updates);

    for (auto& f : { a, b })
    {
        EXPECT_TRUE (f.isDirectory());
        EXPECT_EQ (f.getParentDirectory(), updates);
        EXPECT_TRUE (f.getFileName().startsWith ("Yondering-"));
        // "Yondering-" is 10 characters long, so this looks at the part after it. containsOnly is
        // also true for an empty text, which is why the length is checked too.
        EXPECT_TRUE (f.getFileName().substring (10).containsOnly ("0123456789abcdef"));
        EXPECT_GT (f.getFileName().length(), 10);
    }

    EXPECT_NE (a, b);

    // When the updates folder is a link, the result is an empty File and nothing may be created
    // behind the link.
    const auto link = scratch.getChildFile ("link");
    scratch.getChildFile ("target").createDirectory();
    scratch.getChildFile ("target").createSymbolicLink (link, true);
    EXPECT_EQ (makeDownloadFolder ("Yondering", link), juce::File());
    EXPECT_EQ (scratch.getChildFile ("target").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// The platform chooses the ending, and the version keeps the parts it was given: { 1, 2, 0 } gives
// 1.2.0 and { 2 } gives 2.
TEST_F (FolderTest, InstallerFileNames)
{
    EXPECT_EQ (installerFileName ("Yondering", { 1, 2, 0 }, "win-x64"), "Yondering-1.2.0-Setup.exe");
    EXPECT_EQ (installerFileName ("Yondering", { 2 }, "mac-arm64"), "Yondering-2.pkg");
}

struct VerifyCase
{
    const char* name;
    std::function<void (const juce::File& file, Installer& installer)> arrange;
    bool verified;
};

TEST_F (FolderTest, VerifyChecksSizeThenDigest)
{
    const auto bytes = patternBytes (5000, 3);
    const auto digest = juce::SHA256 (bytes).toHexString();

    // Each failing case changes either the file or the record. A size raised from 5000 to 5001
    // fails although the digest still fits, and swapping the first hex digit fails although the
    // size does.
    const std::vector<VerifyCase> cases{
        { "the listed file", [] (auto&, auto&) {}, true },
        { "upper-case digest in the record", [] (auto&, Installer& i) { i.sha256 = i.sha256.toUpperCase(); }, true },
        { "missing file", [] (const juce::File& f, auto&) { f.deleteFile(); }, false },
        { "a folder",
          [] (const juce::File& f, auto&)
          {
              // The file has to go first, because a folder cannot be created under a name that is
              // taken.
              f.deleteFile();
              f.createDirectory();
          },
          false },
        { "size differs", [] (auto&, Installer& i) { i.size += 1; }, false },
        { "digest differs",
          [] (auto&, Installer& i) { i.sha256 = i.sha256.replaceSection (0, 1, i.sha256[0] == 'a' ? "b" : "a"); },
          false },
        { "empty digest", [] (auto&, Installer& i) { i.sha256 = {}; }, false },
    };

    for (auto& c : cases)
    {
        const auto file = scratch.getChildFile ("y.exe");
        // Recursive because the folder case leaves a directory under this name, which would stop
        // the file from being written again.
        file.deleteRecursively();
        file.replaceWithData (bytes.getData(), bytes.getSize());
        Installer installer{ "https://downloads.example.com/y.exe", (juce::int64)bytes.getSize(), digest, {} };
        c.arrange (file, installer);

        EXPECT_EQ (verifyDownload (file, installer), c.verified) << c.name;
    }
}
} // namespace
