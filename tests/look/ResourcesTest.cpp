/*
 * Checks the embedded resources against the source files on disk and against one table of expected
 * names and sizes. Raw bytes are reached by identifier or by exact file name, and decoded pictures
 * by file name through findImage. The same table drives the order, byte and size checks, so a
 * resource that is added, removed or moved must be changed there too. The remaining tests cover
 * failed lookups, the wording and line ends of the notices, and whether the two resolutions of a
 * picture agree.
 */
#include "editor/FindImage.h"
#include "resources/EditorResources.h"
#include "resources/NoticesResources.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace
{
// The directory is a macro from the build and has to be an absolute path, as juce::File expects.
juce::File resourceFile (const char* name) { return juce::File (YND_RESOURCES_DIR).getChildFile (name); }

// The identifier rule: keep letters and digits, the last '.' becomes '_'.
juce::String identifierFor (const juce::String& fileName)
{
    const int dot = fileName.lastIndexOfChar ('.');
    juce::String id;
    for (int i = 0; i < fileName.length(); ++i)
    {
        const auto c = fileName[i];
        if (i == dot)
            id << '_';
        else if (juce::CharacterFunctions::isLetterOrDigit (c))
            id << juce::String::charToString (c);
    }
    return id;
}

struct Entry
{
    const char* fileName;
    int width, height; // 0 for files that are not pictures
};

// The order matters, because the generated tables are compared with this one index by index: 20
// lamp pictures, then 2 scenes, which puts the first font at index 22. Each @2x picture is exactly
// twice its @1x twin in both directions.
const std::vector<Entry> editorSet = {
    { "lamp-0@1x.jpg", 134, 172 }, { "lamp-0@2x.jpg", 268, 344 }, { "lamp-1@1x.jpg", 134, 172 },
    { "lamp-1@2x.jpg", 268, 344 }, { "lamp-2@1x.jpg", 134, 172 }, { "lamp-2@2x.jpg", 268, 344 },
    { "lamp-3@1x.jpg", 134, 172 }, { "lamp-3@2x.jpg", 268, 344 }, { "lamp-4@1x.jpg", 134, 172 },
    { "lamp-4@2x.jpg", 268, 344 }, { "lamp-5@1x.jpg", 134, 172 }, { "lamp-5@2x.jpg", 268, 344 },
    { "lamp-6@1x.jpg", 134, 172 }, { "lamp-6@2x.jpg", 268, 344 }, { "lamp-7@1x.jpg", 134, 172 },
    { "lamp-7@2x.jpg", 268, 344 }, { "lamp-8@1x.jpg", 134, 172 }, { "lamp-8@2x.jpg", 268, 344 },
    { "lamp-9@1x.jpg", 134, 172 }, { "lamp-9@2x.jpg", 268, 344 }, { "scene@1x.jpg", 960, 504 },
    { "scene@2x.jpg", 1920, 1008 }, { "DMSans-Regular.ttf", 0, 0 }, { "DMSans-Bold.ttf", 0, 0 },
    { "halvern-wordmark-white.png", 987, 101 },
};
} // namespace

TEST (EditorResources, TablesListEveryFileInOrderWithItsIdentifier)
{
    // Stops the test on a mismatch, since the loop indexes both tables with the same counter.
    ASSERT_EQ (EditorResources::count, (int) editorSet.size());
    for (int i = 0; i < EditorResources::count; ++i)
    {
        SCOPED_TRACE (editorSet[(size_t) i].fileName);
        EXPECT_STREQ (EditorResources::fileNames[i], editorSet[(size_t) i].fileName);
        EXPECT_EQ (juce::String (EditorResources::identifiers[i]), identifierFor (editorSet[(size_t) i].fileName));
    }
    EXPECT_STREQ (EditorResources::identifiers[0], "lamp01x_jpg");
    EXPECT_STREQ (EditorResources::identifiers[22], "DMSansRegular_ttf");
    EXPECT_STREQ (NoticesResources::identifiers[0], "THIRDPARTYNOTICES_txt");
    EXPECT_STREQ (NoticesResources::fileNames[0], "THIRD-PARTY-NOTICES.txt");
}

TEST (EditorResources, LookupByIdentifierYieldsTheFileBytes)
{
    for (const auto& entry : editorSet)
    {
        SCOPED_TRACE (entry.fileName);
        const auto file = resourceFile (entry.fileName);
        juce::MemoryBlock onDisk;
        ASSERT_TRUE (file.loadFileAsData (onDisk));

        // Starts at a value no lookup can return, which proves that the call writes the size
        // itself.
        int size = -1;
        const auto id = identifierFor (entry.fileName);
        const char* data = EditorResources::getNamedResource (id.toRawUTF8(), size);
        ASSERT_NE (data, nullptr);
        // Must hold before memcmp, which reads as many bytes from the embedded data as the file
        // has.
        ASSERT_EQ (size, (int) onDisk.getSize());
        EXPECT_EQ (std::memcmp (data, onDisk.getData(), onDisk.getSize()), 0);
    }
}

TEST (EditorResources, FileNamesAndUnknownNamesAreNotIdentifiers)
{
    // These cover file names, wrong case, one character missing, one too many, empty, null, and an
    // identifier from the other resource set. A failed lookup must also overwrite the size with 0.
    const std::vector<const char*> notIdentifiers = { "scene@1x.jpg", "lamp-0@1x.jpg", "SCENE1X_JPG", "scene1x_jp",
                                                      "lamp101x_jpg", "", nullptr, "THIRDPARTYNOTICES_txt" };
    for (auto* name : notIdentifiers)
    {
        SCOPED_TRACE (name == nullptr ? "(null)" : name);
        int size = -1;
        EXPECT_EQ (EditorResources::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
    int size = -1;
    EXPECT_EQ (NoticesResources::getNamedResource ("scene1x_jpg", size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EditorResources, AllIdentifiersHaveDistinctHashes)
{
    // Computes h * 31 + c per character, modulo 2^32: "ab" gives 97 * 31 + 98 = 3105. The cast
    // through signed char gives bytes above 127 the same value on platforms where plain char is
    // unsigned.
    auto hash = [] (const char* s)
    {
        std::uint32_t h = 0;
        for (; *s != 0; ++s)
            h = h * 31u + (std::uint32_t) (std::int32_t) (signed char) *s;
        return h;
    };
    std::set<std::uint32_t> hashes;
    for (int i = 0; i < EditorResources::count; ++i)
        hashes.insert (hash (EditorResources::identifiers[i]));
    hashes.insert (hash (NoticesResources::identifiers[0]));
    // A set drops duplicates, so any collision would leave fewer than the 25 editor identifiers
    // plus the one for the notices.
    EXPECT_EQ (hashes.size(), 26u);
}

TEST (EditorResources, FindImageDecodesEveryPictureAtItsSize)
{
    for (const auto& entry : editorSet)
    {
        SCOPED_TRACE (entry.fileName);
        const auto image = motion::findImage (entry.fileName);
        // Fonts are found by name but are no pictures, so decoding them must give an invalid
        // image.
        if (entry.width == 0)
        {
            EXPECT_FALSE (image.isValid());
            continue;
        }
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), entry.width);
        EXPECT_EQ (image.getHeight(), entry.height);
    }
    EXPECT_EQ (motion::findImage ("lamp-9@2x.jpg").getBounds(), juce::Rectangle<int> (0, 0, 268, 344));
}

TEST (EditorResources, FindImageSharesOneDecodedCopy)
{
    const auto first = motion::findImage ("scene@1x.jpg");
    const auto second = motion::findImage ("scene@1x.jpg");
    // Both handles are still alive here, so equal addresses mean one shared picture and not memory
    // that was freed and used again.
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}

TEST (EditorResources, FindImageIsExactAboutNames)
{
    // Here the identifier form "lamp92x_jpg" is the wrong kind of name, the reverse of the lookup
    // by identifier.
    for (auto* name : { "lamp-10@1x.jpg", "Lamp-9@2x.jpg", "LAMP-9@2X.JPG", "lamp-9@3x.jpg", "lamp92x_jpg", "",
                        "THIRD-PARTY-NOTICES.txt" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (motion::findImage (name).isValid());
    }
}

TEST (EditorResources, FindByFileNameFindsTheFonts)
{
    int size = 0;
    EXPECT_NE (EditorResources::findByFileName ("DMSans-Bold.ttf", size), nullptr);
    EXPECT_EQ (size, (int) resourceFile ("DMSans-Bold.ttf").getSize());
    // Matching is case-sensitive, and the size left by the successful lookup above must be reset
    // to 0.
    EXPECT_EQ (EditorResources::findByFileName ("dmsans-bold.ttf", size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (NoticesResources, TextIsCrLfAndNamesTheProductFirst)
{
    int size = 0;
    const char* data = NoticesResources::getNamedResource ("THIRDPARTYNOTICES_txt", size);
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (size, (int) resourceFile ("THIRD-PARTY-NOTICES.txt").getSize());

    const std::string text (data, (size_t) size);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ (text.rfind ("Brenlow Yondering Effect", 0), 0u);
    // Each line feed needs a carriage return before it. The i > 0 test comes first so that a
    // leading line feed does not read before the text.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            ASSERT_TRUE (i > 0 && text[i - 1] == '\r') << "bare line feed at byte " << i;
    EXPECT_EQ (text.find ("\r\r"), std::string::npos);
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (data, size));
}

TEST (NoticesResources, ListsEveryComponentOfThePlugIn)
{
    int size = 0;
    const char* data = NoticesResources::getNamedResource ("THIRDPARTYNOTICES_txt", size);
    ASSERT_NE (data, nullptr);
    const auto text = juce::String::fromUTF8 (data, size);
    for (auto* required : { "JUCE 7.0.5", "VST3 SDK", "GNU General Public License version 3", "ISC", "libebur128",
                            "libsodium", "libcurl", "OpenSSL", "libpng", "libjpeg-turbo",
                            "Independent JPEG Group", "zlib", "FreeType Project", "DM Sans",
                            "SIL OPEN FONT LICENSE Version 1.1", "room reverb and far-distance colouring algorithms",
                            "MIT-licensed" })
        EXPECT_TRUE (text.contains (required)) << required;
}

TEST (EditorResources, DoubleResolutionTwinsShowTheSamePicture)
{
    std::vector<juce::String> names { "scene" };
    for (int lamp = 0; lamp < 10; ++lamp)
        names.push_back ("lamp-" + juce::String (lamp));

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        const auto at1 = motion::findImage (name + "@1x.jpg");
        // Shrinking the large picture to the small one's size makes them comparable pixel by
        // pixel.
        const auto halved = motion::findImage (name + "@2x.jpg")
                                .rescaled (at1.getWidth(), at1.getHeight(), juce::Graphics::highResamplingQuality);
        double difference = 0.0;
        for (int y = 0; y < at1.getHeight(); ++y)
            for (int x = 0; x < at1.getWidth(); ++x)
            {
                const auto a = at1.getPixelAt (x, y), b = halved.getPixelAt (x, y);
                difference += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                              + std::abs (a.getBlue() - b.getBlue());
            }
        // The twins are separate JPEGs, so they may differ slightly but not on the whole. For a
        // lamp the divisor is 3 * 134 * 172 = 69144, so the summed differences must stay below
        // 138288.
        EXPECT_LT (difference / (3.0 * at1.getWidth() * at1.getHeight()), 2.0); // mean per channel, of 255
    }
}
