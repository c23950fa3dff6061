/*
 * Checks how preset files are named, read, loaded into a processor and saved, down to the exact
 * text of the messages. Fixture tests write small files into a folder of their own, pass them to
 * readPresetFile or loadPresetFile, and compare the outcome with the processor's parameter values,
 * program, preset name and undo stack. Save tests go the other way and then inspect or reload the
 * file on disk. Failure tests record the state first and require it unchanged afterwards. One of
 * them lowers a limit of the whole process, so the code needs a POSIX system.
 */
#include "ProcessorTestSupport.h"

#include "processor/PresetFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace yndtest;

namespace
{
// Sets two parameters and leaves the others out, so a load can show both what is applied and what
// falls back to defaults. It is plain ASCII, so its length in characters equals its size in bytes,
// which the size cases below depend on.
const juce::String validPreset = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<Yondering program=\"9\" product=\"Yondering\" productName=\"Brenlow Yondering Effect\">\n"
                                 "  <PARAM id=\"distance\" value=\"0.8\"/>\n"
                                 "  <PARAM id=\"bypass\" value=\"1\"/>\n"
                                 "</Yondering>\n";

// The test framework builds a new fixture for each test, so the processor starts at its defaults
// every time. folderName has to be declared before folder, whose initialiser reads it.
// TemporaryFile just picks an unused name, which is used here for a folder instead of a file.
struct PresetFilesTest : ::testing::Test
{
    juce::TemporaryFile folderName { "ynd-presets" };
    juce::File folder = folderName.getFile();
    YNDProcessor p;

    // A failed ASSERT here keeps the test body from running without its folder.
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    // Writes 8-bit text without a byte-order mark and keeps "\n" as it is, so the bytes on disk
    // match the string. An existing file of that name is replaced, so a test can reuse one name in
    // a loop.
    juce::File write (const juce::String& name, const juce::String& content)
    {
        auto f = folder.getChildFile (name);
        f.replaceWithText (content, false, false, "\n");
        return f;
    }
};

TEST_F (PresetFilesTest, ChecksRunInOrderWithTheirMessages)
{
    // Trailing spaces are allowed after the root element, so this is still a valid preset, grown
    // to exactly 1048576 bytes. One more space, in the "one byte over" case, is then the whole
    // difference between accepted and refused.
    const juce::String padded = validPreset + juce::String::repeatedString (" ", 1048576 - validPreset.length());
    struct Case
    {
        const char* name;
        juce::String file;
        juce::String content; // empty: the file is not written
        // Empty means the file must be accepted; the loop derives the expected ok flag from this.
        juce::String message;
    };
    // The rows go from the outermost check inwards: extension, existence, size, XML, product,
    // settings. Take.xml holds a valid preset, so its extension alone gets it refused. In the
    // Letters row none of the four PARAMs counts as a setting: a blank value, a number with a
    // letter after it, no id, and no value. The last row shows that upper or lower case does not
    // matter in extension and tags, and that spaces around a number are accepted.
    const std::vector<Case> cases = {
        { "wrong extension", "Take.xml", validPreset,
          "\"Take.xml\" is not a Brenlow Yondering Effect preset. Brenlow Yondering Effect presets end in .yonderingpreset." },
        { "missing", "Gone.yonderingpreset", {}, "\"Gone.yonderingpreset\" could not be found." },
        { "empty", "Empty.yonderingpreset", "\x01", "\"Empty.yonderingpreset\" is empty, so it was not loaded." },
        { "exactly 1 MiB", "Big.yonderingpreset", padded, "" },
        { "one byte over", "Bigger.yonderingpreset", padded + " ",
          "\"Bigger.yonderingpreset\" is too large to be a preset, so it was not loaded." },
        { "truncated after the last PARAM", "Cut.yonderingpreset",
          validPreset.upToLastOccurrenceOf ("/>", true, false),
          "\"Cut.yonderingpreset\" is damaged or incomplete, so it was not loaded." },
        { "not XML", "Noise.yonderingpreset", "not xml at all",
          "\"Noise.yonderingpreset\" is damaged or incomplete, so it was not loaded." },
        { "another product by name", "Other.yonderingpreset",
          "<Yondering product=\"Whisper\" productName=\"Halvern Whisper\"><PARAM id=\"mix\" value=\"1\"/></Yondering>",
          "\"Other.yonderingpreset\" is a preset for Halvern Whisper, so it was not loaded." },
        { "another product, no productName", "Other2.yonderingpreset",
          "<Yondering product=\"Whisper\"><PARAM id=\"mix\" value=\"1\"/></Yondering>",
          "\"Other2.yonderingpreset\" is a preset for Whisper, so it was not loaded." },
        { "another root, no names", "Root.yonderingpreset", "<Chorus><PARAM id=\"mix\" value=\"1\"/></Chorus>",
          "\"Root.yonderingpreset\" is not a Brenlow Yondering Effect preset, so it was not loaded." },
        { "values empty or with letters", "Letters.yonderingpreset",
          "<Yondering product=\"Yondering\"><PARAM id=\"mix\" value=\" \"/><PARAM id=\"space\" value=\"0.5x\"/>"
          "<PARAM value=\"1\"/><PARAM id=\"type\"/></Yondering>",
          "\"Letters.yonderingpreset\" has no Brenlow Yondering Effect settings in it, so it was not loaded." },
        { "self-closing root without children", "Bare.yonderingpreset", "<Yondering/>",
          "\"Bare.yonderingpreset\" has no Brenlow Yondering Effect settings in it, so it was not loaded." },
        { "capital extension, lower-case tags", "Caps.YONDERINGPRESET",
          "<yondering><param id=\"mix\" value=\" 1e-1 \"/></yondering>", "" },
    };
    for (const auto& c : cases)
    {
        auto file = folder.getChildFile (c.file);
        // Empty content already means "no file", so this marker stands for a file that exists with
        // zero bytes.
        if (c.content == "\x01")
            file.create();
        else if (c.content.isNotEmpty())
            file.replaceWithText (c.content, false, false, "\n");
        // Made anew for each case, so a non-null root can only come from this call. It must be
        // filled on success and stay null on failure.
        std::unique_ptr<juce::XmlElement> root;
        const auto r = ynd::readPresetFile (file, &root);
        EXPECT_EQ (r.ok, c.message.isEmpty()) << c.name;
        EXPECT_EQ (r.message, c.message) << c.name;
        EXPECT_EQ (r.file, file.getFullPathName()) << c.name;
        EXPECT_EQ (root != nullptr, r.ok) << c.name;
    }
    // Confirms that the accepted file really sat on the limit; if writing had changed its size,
    // that case would prove nothing.
    EXPECT_EQ (folder.getChildFile ("Big.yonderingpreset").getSize(), 1048576);
}

TEST_F (PresetFilesTest, TextTheXmlReaderCannotTakeIsDamaged)
{
    // Such bytes made the framework's XML reader run past the end of the text.
    const char bytes[] = "<Yondering><PARAM id=\"mix\" value=\"1\"/><\xff\xff\xff\xff/></Yondering>";
    const auto file = folder.getChildFile ("Bytes.yonderingpreset");
    // Written as raw bytes, since a juce::String need not keep invalid UTF-8 intact. The size less
    // one leaves out the literal's terminating zero. The PARAM before the bad bytes is usable, so
    // the refusal is due to the bytes.
    file.replaceWithData (bytes, sizeof (bytes) - 1);
    EXPECT_EQ (ynd::readPresetFile (file).message,
               "\"Bytes.yonderingpreset\" is damaged or incomplete, so it was not loaded.");

    // An overlong form of a character loses a byte in the framework's strings.
    const char overlong[] = "<Yondering><PARAM id=\"mix\" value=\"1\"/><PAR\xc0\xb2/></Yondering>";
    const auto longer = folder.getChildFile ("Overlong.yonderingpreset");
    // The sequence spends two bytes on a character that fits in one, so text measured before and
    // after conversion would differ in length.
    longer.replaceWithData (overlong, sizeof (overlong) - 1);
    EXPECT_EQ (ynd::readPresetFile (longer).message,
               "\"Overlong.yonderingpreset\" is damaged or incomplete, so it was not loaded.");

    // Nor did it ever return from an instruction inside the root followed by text.
    const auto looping = write ("Loop.yonderingpreset", "<?xml version=\"1.0\"?><Yondering><?x?>text"
                                                         "<PARAM id=\"mix\" value=\"1\"/></Yondering>");
    EXPECT_EQ (ynd::readPresetFile (looping).message,
               "\"Loop.yonderingpreset\" is damaged or incomplete, so it was not loaded.");

    // UTF-16 with a byte-order mark is not valid UTF-8 either, yet it must load: the check for bad
    // bytes has to allow for the encoding.
    const auto utf16 = folder.getChildFile ("Wide.yonderingpreset");
    utf16.replaceWithText ("<Yondering><PARAM id=\"mix\" value=\"0.5\"/></Yondering>", true, true, "\n");
    EXPECT_TRUE (ynd::readPresetFile (utf16).ok);
}

TEST_F (PresetFilesTest, LoadingSetsAllButBypassAndShowsTheFileName)
{
    // Both are moved off their defaults, 1.0 and 0.4, because otherwise a load that ignored
    // missing parameters would pass unnoticed.
    param (p, "mix").setValueNotifyingHost (0.2f);
    param (p, "space").setValueNotifyingHost (0.9f);
    const auto before = values (p);
    const auto r = ynd::loadPresetFile (p, write ("Far Kit.yonderingpreset", validPreset));
    ASSERT_TRUE (r.ok) << r.message;
    EXPECT_EQ (r.message, "");
    EXPECT_FLOAT_EQ (plain (p, "distance"), 0.8f);
    // The file says 1, but bypass keeps the value it had.
    EXPECT_FLOAT_EQ (plain (p, "bypass"), 0.0f);
    EXPECT_FLOAT_EQ (plain (p, "mix"), 1.0f) << "missing from the file: back to the default";
    EXPECT_FLOAT_EQ (plain (p, "space"), 0.4f);
    EXPECT_EQ (p.currentProgram, 9);
    EXPECT_EQ (p.userPresetName, "Far Kit");
    // The whole load has to be a single undo step, covering values, program and name together.
    // ASSERT is used because the undo below needs that step.
    ASSERT_EQ (p.undoHistory.undoStack.size(), 1u);

    p.undoHistory.undo();
    EXPECT_EQ (values (p), before);
    EXPECT_EQ (p.currentProgram, 0);
    EXPECT_EQ (p.userPresetName, "");
}

TEST_F (PresetFilesTest, ValuesAreClampedAndNonNumbersReadAsZero)
{
    // The input value 99 stops at the top of its range, 24, and the mix value -3 at the bottom, 0.
    // "abc" is tolerated here because other PARAMs hold numbers; a file without a single readable
    // number is refused, as the Letters case shows.
    ASSERT_TRUE (ynd::loadPresetFile (p, write ("Odd.yonderingpreset",
                                                "<Yondering program=\"30\"><PARAM id=\"input\" value=\"99\"/>"
                                                "<PARAM id=\"output\" value=\"abc\"/><PARAM id=\"mix\" value=\"-3\"/>"
                                                "</Yondering>"))
                     .ok);
    EXPECT_FLOAT_EQ (plain (p, "input"), 24.0f);
    EXPECT_FLOAT_EQ (plain (p, "output"), 0.0f);
    EXPECT_FLOAT_EQ (plain (p, "mix"), 0.0f);
    EXPECT_EQ (p.currentProgram, 0);
}

TEST_F (PresetFilesTest, AFailedLoadChangesNothing)
{
    p.setCurrentProgram (4);
    p.userPresetName = "Kept";
    // Taken after the program and name have been set to values unlike a new processor's, so a
    // failed load that reset them would show up.
    const Fingerprint before (p);
    for (const auto* content : { "", "<Yondering><PARAM id=\"mix\" value=\"0\"/>", "<Yondering product=\"X\"/>" })
    {
        EXPECT_FALSE (ynd::loadPresetFile (p, write ("Bad.yonderingpreset", content)).ok) << content;
        EXPECT_TRUE (Fingerprint (p) == before) << content;
    }
    // Calls the processor directly, without readPresetFile in front, so it has to refuse a foreign
    // root element by itself.
    EXPECT_FALSE (p.loadPresetXml (juce::XmlElement ("Other"), "Name"));
    EXPECT_TRUE (Fingerprint (p) == before);
}

TEST_F (PresetFilesTest, SaveWritesTheFormatAndLoadsBack)
{
    p.setCurrentProgram (6);
    // Moves a value after the program was chosen, so the file has to carry the parameter values
    // and not merely the program number.
    drag (param (p, "output"), 0.75f);
    p.midiLearn.clearAll(); // a "MIDI_MAPPINGS" child that must stay out of the file
    // The .txt ending is replaced, so the result must report the path actually written, not the
    // one asked for.
    const auto r = ynd::savePresetFile (p, folder.getChildFile ("Ad Lib.txt"));
    ASSERT_TRUE (r.ok) << r.message;
    const auto file = folder.getChildFile ("Ad Lib.yonderingpreset");
    EXPECT_EQ (r.file, file.getFullPathName());
    EXPECT_EQ (p.userPresetName, "Ad Lib");

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml"));
    const juce::StringArray expected { "program", "product", "productName", "presetFormat", "presetName" };
    // The loop below indexes both lists, so the counts must agree first. It compares by position,
    // so adding, removing or reordering attributes in the format means changing this list.
    ASSERT_EQ (xml->getNumAttributes(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i), expected[i]);
    EXPECT_EQ (xml->getStringAttribute ("program"), "6");
    EXPECT_EQ (xml->getStringAttribute ("productName"), "Brenlow Yondering Effect");
    EXPECT_EQ (xml->getStringAttribute ("presetFormat"), "1");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Ad Lib");
    EXPECT_EQ (xml->getNumChildElements(), 9);
    EXPECT_EQ (xml->getChildByName ("MIDI_MAPPINGS"), nullptr);
    EXPECT_EQ (xml->getChildByName ("COMPARE"), nullptr);

    YNDProcessor other;
    ASSERT_TRUE (ynd::loadPresetFile (other, file).ok);
    // The comparison includes bypass, which loading does not set; it matches because bypass stands
    // at its default in both processors.
    EXPECT_EQ (values (other), values (p));
    EXPECT_TRUE (other.undoHistory.undoStack.size() <= 1);
}

TEST_F (PresetFilesTest, SaveReplacesAnExistingFileAndCreatesMissingFolders)
{
    const auto existing = write ("Take.yonderingpreset", "old content");
    ASSERT_TRUE (ynd::savePresetFile (p, existing).ok);
    EXPECT_TRUE (ynd::readPresetFile (existing).ok);

    // Neither "a" nor "a/b" exists yet, so the save has to create both levels.
    const auto deep = folder.getChildFile ("a/b/New.yonderingpreset");
    ASSERT_TRUE (ynd::savePresetFile (p, deep).ok);
    EXPECT_TRUE (deep.existsAsFile());
}

TEST_F (PresetFilesTest, AFailedSaveDamagesNothing)
{
    p.userPresetName = "Before";
    // The name already has the preset extension, so normalising leaves it alone and the save
    // really meets a folder at its target.
    const auto asFolder = folder.getChildFile ("Taken.yonderingpreset");
    ASSERT_TRUE (asFolder.createDirectory());
    const auto blocker = write ("blocker", "a file where a folder should be");
    const auto existing = write ("Keep.yonderingpreset", validPreset);

    struct Case
    {
        const char* name;
        juce::File target;
        juce::String message;
    };
    const Case cases[] = {
        { "target is a folder", asFolder,
          "The preset could not be written to " + asFolder.getFullPathName() + ". Check that the folder is not read-only." },
        { "folder blocked by a file", blocker.getChildFile ("Inner.yonderingpreset"),
          "The folder " + blocker.getFullPathName() + " could not be created." },
        { "no file", juce::File(), "No file was chosen." },
    };
    for (const auto& c : cases)
    {
        const auto r = ynd::savePresetFile (p, c.target);
        EXPECT_FALSE (r.ok) << c.name;
        EXPECT_EQ (r.message, c.message) << c.name;
        EXPECT_EQ (p.userPresetName, "Before") << c.name;
    }
    EXPECT_TRUE (asFolder.isDirectory());
    EXPECT_EQ (blocker.loadFileAsString(), "a file where a folder should be");
    EXPECT_EQ (existing.loadFileAsString(), validPreset);
    // The three are the folder Taken, the file blocker and the file Keep; a fourth entry would be
    // a leftover from a failed save.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 3) << "no temporary left behind";
}

// Writes stop after a few hundred bytes, as on a full disk or over a quota:
// the process's file-size limit is lowered, with the signal the system sends
// on reaching it ignored, so writes come up short and then fail instead.
// Both are restored when the limit ends.
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        // The signal is ignored before the limit drops, since its default action ends the process.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Lowers the soft limit and leaves the hard one as it was, so the destructor can raise it
        // again without special rights.
        limit.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back up before the handler returns; in the other order a write in between
        // could kill the process.
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;
};

TEST_F (PresetFilesTest, ASaveThatStopsPartWayFailsAndKeepsTheOldFile)
{
    const auto existing = folder.getChildFile ("Keep.yonderingpreset");
    ASSERT_TRUE (ynd::savePresetFile (p, existing).ok);
    const auto good = existing.loadFileAsString();
    // The save must be longer than the 300 bytes allowed below, or it would fit and not fail at
    // all.
    ASSERT_GT (good.getNumBytesAsUTF8(), 300u);
    p.userPresetName = "Before";
    // Makes the next save differ from the file on disk, so finding the old text afterwards proves
    // that it was not rewritten.
    drag (param (p, "mix"), 0.25f);

    for (const auto& target : { existing, folder.getChildFile ("New.yonderingpreset") })
    {
        // Declared outside the inner block so that the checks run once the limit is gone. The
        // limit covers every file the process writes, including a test log sent to a file.
        ynd::PresetFileResult r;
        {
            const FileSizeLimit limit (300);
            r = ynd::savePresetFile (p, target);
        }
        EXPECT_FALSE (r.ok) << target.getFileName();
        EXPECT_EQ (r.message, "The preset could not be written to " + target.getFullPathName()
                                  + ". Check that the folder is not read-only.");
        EXPECT_EQ (p.userPresetName, "Before");
    }
    EXPECT_EQ (existing.loadFileAsString(), good);
    EXPECT_TRUE (ynd::readPresetFile (existing).ok);
    EXPECT_FALSE (folder.getChildFile ("New.yonderingpreset").exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary left behind";

    // Without the limit the same save goes through.
    ASSERT_TRUE (ynd::savePresetFile (p, existing).ok);
    EXPECT_EQ (p.userPresetName, "Keep");
    YNDProcessor other;
    ASSERT_TRUE (ynd::loadPresetFile (other, existing).ok);
    EXPECT_FLOAT_EQ (plain (other, "mix"), 0.25f);
}

TEST_F (PresetFilesTest, ValuesThatAreNotNumbersTakeTheDefaultAndProgramsNeverWrap)
{
    // Both are moved well away from their defaults, so a load that merely skipped the unreadable
    // values would leave them here and fail the test.
    drag (param (p, "distance"), 0.9f);
    drag (param (p, "input"), 0.9f);
    // The program number is 2^32 + 5, which would turn into 5 if cut to 32 bits. NaN needs a check
    // of its own, because comparisons with it are false and a plain clamp can let it through.
    // Infinity is clamped instead: -inf gives mix its minimum, 0, and 1e39, beyond the largest
    // float of about 3.4e38, gives output its maximum, 24.
    const auto file = write ("Odd.yonderingpreset",
                             "<Yondering program=\"4294967301\"><PARAM id=\"distance\" value=\"nan\"/>"
                             "<PARAM id=\"input\" value=\"NaN\"/><PARAM id=\"mix\" value=\"-inf\"/>"
                             "<PARAM id=\"output\" value=\"1e39\"/><PARAM id=\"space\" value=\"0.5\"/></Yondering>");
    ASSERT_TRUE (ynd::loadPresetFile (p, file).ok);
    EXPECT_FLOAT_EQ (plain (p, "distance"), 0.35f);
    EXPECT_FLOAT_EQ (plain (p, "input"), 0.0f);
    EXPECT_FLOAT_EQ (plain (p, "mix"), 0.0f);
    EXPECT_FLOAT_EQ (plain (p, "output"), 24.0f);
    EXPECT_FLOAT_EQ (plain (p, "space"), 0.5f);
    EXPECT_EQ (p.currentProgram, 0) << "4294967301 is out of range, not program 5";
    for (auto* param : p.getParameters())
        EXPECT_FALSE (param->getCurrentValueAsText().containsIgnoreCase ("nan")) << param->getName (20);
}

TEST (PresetNames, DefaultNameAndExtension)
{
    // The name is what follows the last " / ", trimmed and without characters unfit for a file
    // name. If nothing is left, as with "Mix / ", a fixed name takes its place.
    EXPECT_EQ (ynd::defaultPresetName ("Video / Far Shout"), "Far Shout");
    EXPECT_EQ (ynd::defaultPresetName ("A / B / Last One "), "Last One");
    EXPECT_EQ (ynd::defaultPresetName ("Behind The Lead"), "Behind The Lead");
    EXPECT_EQ (ynd::defaultPresetName ("Mix / "), "My preset");
    EXPECT_EQ (ynd::defaultPresetName ("What?"), "What");

    const auto dir = juce::File ("/tmp/presets");
    // A short ending counts as an extension and is replaced, as with the 15 letters after
    // "Fifteen."; 17 letters, or an ending with a space in it, count as part of the name, and the
    // extension is added after them. A preset extension in capitals is kept as typed.
    const std::pair<const char*, const char*> names[] = {
        { "Rooms.txt", "Rooms.yonderingpreset" },
        { "Rooms", "Rooms.yonderingpreset" },
        { "Take 2.final mix", "Take 2.final mix.yonderingpreset" },
        { "Rooms.YONDERINGPRESET", "Rooms.YONDERINGPRESET" },
        { "Long.abcdefghijklmnopq", "Long.abcdefghijklmnopq.yonderingpreset" },
        { "Fifteen.abcdefghijklmno", "Fifteen.yonderingpreset" },
    };
    for (const auto& [chosen, expected] : names)
        EXPECT_EQ (ynd::normalisePresetFile (dir.getChildFile (chosen)), dir.getChildFile (expected)) << chosen;
    // No choice must stay no choice; adding an extension here would turn it into a real path.
    EXPECT_EQ (ynd::normalisePresetFile (juce::File()), juce::File());
    EXPECT_TRUE (ynd::getPresetsFolder().getFullPathName().endsWith ("Halvern/Yondering/Presets"));
}
} // namespace
