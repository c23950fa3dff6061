/*
 * Reads, checks, loads and writes preset files as XML, reporting each outcome as a
 * PresetFileResult with text for the user. Loading runs through readPresetFile, which goes from
 * cheap checks of name and size to parsing and content, and the processor gets the root only after
 * all of them pass. Saving takes the processor's state, adds the product attributes that
 * productMismatch looks at on reading, and replaces the target through replaceFileWith.
 */
#include "processor/PresetFiles.h"

#include "processor/FileReplacement.h"
#include "processor/SafeXml.h"
#include "processor/YNDProcessor.h"

namespace ynd
{
namespace
{
constexpr const char* extension = ".yonderingpreset";
constexpr const char* productTag = "Yondering";
constexpr const char* productName = "Brenlow Yondering Effect";
// 1 MiB, checked before the file is loaded into memory; a file of exactly this size still passes.
constexpr juce::int64 maximumFileSize = 1048576;

PresetFileResult failure (const juce::File& file, const juce::String& message)
{
    return { false, message, file.getFullPathName() };
}

// A failure message of a read: the quoted file name, then the text.
PresetFileResult readFailure (const juce::File& file, const juce::String& text)
{
    return failure (file, "\"" + file.getFileName() + "\"" + text);
}

// Looks at the characters alone, without parsing: "1e-3" passes, while "nan", "0.5 dB" and blank
// text do not.
bool isNumericText (const juce::String& text)
{
    const auto trimmed = text.trim();
    return trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789.-+eE");
}

// One usable PARAM directly under the root is enough; those without an ID or a numeric value are
// passed over.
bool hasSettings (const juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("PARAM") && child->getStringAttribute ("id").isNotEmpty()
            && child->hasAttribute ("value") && isNumericText (child->getStringAttribute ("value")))
            return true;
    return false;
}

// Returns empty text for a match, otherwise the reason, which starts with a space because
// readFailure puts it after the quoted file name. A root with the right tag may lack the product
// attribute, but one that is present must match exactly. If the mismatched root gives no name, the
// general message is used.
juce::String productMismatch (const juce::XmlElement& root)
{
    const auto product = root.getStringAttribute ("product");
    if (root.getTagName().equalsIgnoreCase (productTag) && (product.isEmpty() || product == productTag))
        return {};
    const auto name = root.hasAttribute ("productName") ? root.getStringAttribute ("productName") : product;
    if (name.isEmpty())
        return juce::String (" is not a ") + productName + " preset, so it was not loaded.";
    return " is a preset for " + name + ", so it was not loaded.";
}
} // namespace

juce::File getPresetsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Halvern")
        .getChildFile ("Yondering")
        .getChildFile ("Presets");
}

juce::File ensurePresetsFolder()
{
    auto folder = getPresetsFolder();
    folder.createDirectory();
    return folder;
}

PresetFileResult readPresetFile (const juce::File& file, std::unique_ptr<juce::XmlElement>* destination)
{
    if (! file.hasFileExtension (extension))
        return readFailure (file, juce::String (" is not a ") + productName + " preset. " + productName
                                      + " presets end in " + extension + ".");
    if (! file.existsAsFile())
        return readFailure (file, " could not be found.");
    const auto size = file.getSize();
    if (size <= 0)
        return readFailure (file, " is empty, so it was not loaded.");
    if (size > maximumFileSize)
        return readFailure (file, " is too large to be a preset, so it was not loaded.");

    juce::MemoryBlock data;
    juce::String text;
    std::unique_ptr<juce::XmlElement> root;
    if (file.loadFileAsData (data) && textFromFileData (data, text))
        root = parseOutsideXml (text);
    // The null test must come first, since the root is dereferenced next; a failed load or
    // decoding also ends here.
    if (root == nullptr || ! isWholeDocument (text, *root))
        return readFailure (file, " is damaged or incomplete, so it was not loaded.");
    if (const auto mismatch = productMismatch (*root); mismatch.isNotEmpty())
        return readFailure (file, mismatch);
    if (! hasSettings (*root))
        return readFailure (file, juce::String (" has no ") + productName + " settings in it, so it was not loaded.");

    // Reached only after every check, so a failure leaves the caller's pointer as it was.
    if (destination != nullptr)
        *destination = std::move (root);
    return { true, {}, file.getFullPathName() };
}

PresetFileResult loadPresetFile (YNDProcessor& processor, const juce::File& file)
{
    std::unique_ptr<juce::XmlElement> root;
    auto result = readPresetFile (file, &root);
    if (! result.ok)
        return result;
    if (! processor.loadPresetXml (*root, file.getFileNameWithoutExtension()))
        return readFailure (file, juce::String (" is not a ") + productName + " preset, so it was not loaded.");
    return result;
}

PresetFileResult savePresetFile (YNDProcessor& processor, const juce::File& chosen)
{
    const auto target = normalisePresetFile (chosen);
    // normalisePresetFile passes an empty File through, so a missing choice is caught here.
    if (target == juce::File())
        return failure (target, "No file was chosen.");
    auto xml = processor.getPresetState();
    if (xml == nullptr)
        return failure (target, "The settings could not be read.");

    const auto name = target.getFileNameWithoutExtension();
    xml->setAttribute ("product", productTag);
    xml->setAttribute ("productName", productName);
    xml->setAttribute ("presetFormat", 1);
    xml->setAttribute ("presetName", name);

    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory() && folder.createDirectory().failed())
        return failure (target, "The folder " + folder.getFullPathName() + " could not be created.");

    // The bytes of the framework's file writer, with a checked write in place of its own.
    juce::MemoryOutputStream bytes;
    xml->writeTo (bytes);
    // Replacing a folder would delete it if it were empty: a folder is never a preset.
    if (target.isDirectory() || ! replaceFileWith (target, bytes.getData(), bytes.getDataSize()))
        return failure (target, "The preset could not be written to " + target.getFullPathName()
                                    + ". Check that the folder is not read-only.");

    // Set only once the file is in place, so a failed save keeps the earlier name.
    processor.userPresetName = name;
    return { true, {}, target.getFullPathName() };
}

juce::String defaultPresetName (const juce::String& presetName)
{
    const juce::String separator (" / ");
    // Keeps the part after the last separator: "Halls / Large / Far" gives "Far", while "Halls / "
    // leaves nothing and ends as "My preset".
    auto s = presetName.contains (separator) ? presetName.fromLastOccurrenceOf (separator, false, false) : presetName;
    s = juce::File::createLegalFileName (s.trim());
    return s.isEmpty() ? juce::String ("My preset") : s;
}

juce::File normalisePresetFile (const juce::File& chosen)
{
    if (chosen == juce::File())
        return {};
    if (chosen.hasFileExtension (extension))
        return chosen;
    const auto e = chosen.getFileExtension();
    // The length counts the dot, so 1 to 15 letters or digits are taken as an extension and
    // replaced: "Warm.xml" becomes "Warm.yonderingpreset". In "No. 5" a space follows the dot, so
    // the whole name stays and the extension is added.
    const auto isExtension = e.length() >= 2 && e.length() <= 16
                             && e.substring (1).containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    const auto base = isExtension ? chosen.getFileNameWithoutExtension() : chosen.getFileName();
    return chosen.getSiblingFile (base + extension);
}
} // namespace ynd
