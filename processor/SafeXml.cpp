/*
 * Turns bytes and text from outside into XML and value trees, and gives null or false for input it
 * refuses. Binary state passes a header check, the UTF-8 check, the scan for processing
 * instructions, the parser and the completeness test in that order, since each step relies on the
 * one before. File bytes are only decoded here, so parsing them and testing completeness are
 * separate calls. No state is shared between calls.
 */
#include "processor/SafeXml.h"

#include "processor/StrictUtf8.h"

namespace ynd
{
namespace
{
constexpr juce::uint32 magicXmlNumber = 0x21324356;

// A negative count is refused before the cast, which would turn it into a huge size.
bool isValidUtf8 (const char* text, int numBytes) { return numBytes >= 0 && isStrictUtf8 (text, (size_t) numBytes); }

// Whether a "<?" stands after the root element has begun (the prolog may hold some).
bool hasInstructionInsideRoot (const juce::String& text)
{
    // The first "<" followed by neither "?" nor "!" counts as the start of the root, so in
    // "<?xml?><a><?b?>" the first "<?" passes and the second is reported.
    bool inRoot = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '<')
            continue;
        const auto next = p[1];
        if (next == '?' && inRoot)
            return true;
        if (next != '?' && next != '!')
            inRoot = true;
    }
    return false;
}

bool hasUtf16ByteOrderMark (const juce::uint8* bytes, size_t size)
{
    return size >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff));
}
} // namespace

std::unique_ptr<juce::XmlElement> parseOutsideXml (const juce::String& text)
{
    if (hasInstructionInsideRoot (text))
        return nullptr;
    return juce::parseXML (text);
}

bool isWholeDocument (const juce::String& text, const juce::XmlElement& root)
{
    const auto trimmed = text.trimEnd();
    if (trimmed.endsWith ("</" + root.getTagName() + ">"))
        return true;
    return root.getNumChildElements() == 0 && trimmed.endsWith ("/>");
}

std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, int sizeInBytes)
{
    // Two four-byte words, the magic number and the text length, stand before the text, so
    // anything of 8 bytes or fewer holds no text and must not be read further.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;
    // A stored length above the range of int turns negative in the cast and is refused with zero.
    const auto stringLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (stringLength <= 0)
        return nullptr;
    const auto* text = static_cast<const char*> (data) + 8;
    // The stored length may exceed what arrived, so the smaller one bounds the read: 100 bytes
    // that claim 500 of text give 92.
    const int numBytes = juce::jmin (sizeInBytes - 8, stringLength);
    if (! isValidUtf8 (text, numBytes))
        return nullptr;
    const auto document = juce::String::fromUTF8 (text, numBytes);
    auto xml = parseOutsideXml (document);
    if (xml == nullptr || ! isWholeDocument (document, *xml))
        return nullptr;
    return xml;
}

namespace
{
// A ValueTree is a handle to shared data, so this by-value parameter still changes the caller's
// tree.
void keepFirstOfEachProperty (juce::ValueTree tree)
{
    juce::NamedValueSet unique;
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        if (! unique.contains (name))
            unique.set (name, tree.getProperty (name));
    }
    // The tree is rebuilt only when a name was repeated: x=1, x=2, y=3 gives two unique names
    // against three properties and becomes x=1, y=3.
    if (unique.size() != tree.getNumProperties())
    {
        tree.removeAllProperties (nullptr);
        for (const auto& property : unique)
            tree.setProperty (property.name, property.value, nullptr);
    }
    for (auto child : tree)
        keepFirstOfEachProperty (child);
}
} // namespace

juce::ValueTree treeFromXml (const juce::XmlElement& xml)
{
    auto tree = juce::ValueTree::fromXml (xml);
    keepFirstOfEachProperty (tree);
    return tree;
}

bool textFromFileData (const juce::MemoryBlock& data, juce::String& text)
{
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    // The bytes 0xff and 0xfe never occur in UTF-8, so text with a UTF-16 mark has to bypass that
    // check.
    if (! hasUtf16ByteOrderMark (bytes, data.getSize())
        && ! isValidUtf8 (static_cast<const char*> (data.getData()), (int) data.getSize()))
        return false;
    text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    return true;
}
} // namespace ynd
