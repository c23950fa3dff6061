#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace ynd
{
// The XML reader of the framework runs past the end of text that is not valid
// UTF-8, keeps only part of an overlong form (which then saves as text that
// does not read back), and never returns from a processing instruction inside
// an element that text follows; our documents have none of these, so text from
// outside (host state, preset files) that has one is not read.

// The parsed document of valid text, or null.
std::unique_ptr<juce::XmlElement> parseOutsideXml (const juce::String& text);

// Whether the text is the whole of the document parsed from it. The XML reader
// also returns the part of a document cut short, so the text, trailing white
// space aside, must end with the root's closing tag, or with "/>" when the root
// has no child elements.
bool isWholeDocument (const juce::String& text, const juce::XmlElement& root);

// The whole document inside the framework's binary wrapping for XML state (as
// juce::AudioProcessor::getXmlFromBinary reads it), or null.
std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, int sizeInBytes);

// The text of a file's bytes (UTF-8, or UTF-16 with a byte-order mark);
// false when they are not valid text.
bool textFromFileData (const juce::MemoryBlock& data, juce::String& text);
// The value tree of an element in which every property appears once. The XML
// reader keeps an attribute written twice, and lookups see the first one, so
// the first is kept: the tree then saves what it reads.
juce::ValueTree treeFromXml (const juce::XmlElement& xml);
} // namespace ynd
