/*
 * Exercises ClearCoat and Distance3 directly: parameter texts, index checks, identity, program
 * names, capabilities and the parameter chunk. In the table-driven tests a case struct holds the
 * input and the expected result, and makeEffect builds the effect where a case names one. Text
 * getters write into a TextBuffer full of markers, so a test sees both the text and how far the
 * call wrote. For chunks, getChunk hands out a block that the test must free, and setChunk reads
 * such a block back.
 */
#include "effects/ClearCoat/ClearCoat.h"
#include "effects/Distance3/Distance3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace halvern::airwindows;
using fx_ClearCoat::ClearCoat;
using fx_Distance3::Distance3;

namespace
{
// Every name other than ClearCoat yields a Distance3, so a further effect needs its own branch
// before a table can name it.
std::unique_ptr<AudioEffectX> makeEffect (const std::string& name)
{
    if (name == "ClearCoat")
        return std::make_unique<ClearCoat>();
    return std::make_unique<Distance3>();
}

// A buffer prefilled with a marker, to see which bytes a call writes.
struct TextBuffer
{
    char bytes[80];
    TextBuffer() { std::memset (bytes, 'x', sizeof (bytes)); }
    // strnlen keeps the read inside the array even if a call wrote no terminator.
    std::string text() const { return std::string (bytes, strnlen (bytes, sizeof (bytes))); }
    // Checks that writing stopped exactly at end: zeros from the terminator through end - 1, then
    // a marker still in place at end. For "miles" and end 9, bytes 5 to 8 must be 0 and byte 9
    // must be 'x'. The buffer must hold a terminated text, because strlen searches for the zero,
    // and end must be below 80.
    bool zeroFilledUpTo (std::size_t end) const
    {
        for (auto i = std::strlen (bytes); i < end; ++i)
            if (bytes[i] != 0)
                return false;
        return bytes[end] == 'x';
    }
    // Looks at the whole array, so even a lone terminator written to byte 0 counts as a change.
    bool untouched() const
    {
        for (char c : bytes)
            if (c != 'x')
                return false;
        return true;
    }
};

enum class Text
{
    name,
    display,
    label
};

// Picks the getter from the case, so one test body covers all three kinds of text.
void writeParameterText (const AudioEffectX& effect, Text kind, int index, char* text)
{
    switch (kind)
    {
        case Text::name:
            effect.getParameterName (index, text);
            break;
        case Text::display:
            effect.getParameterDisplay (index, text);
            break;
        case Text::label:
            effect.getParameterLabel (index, text);
            break;
    }
}

struct TextCase
{
    const char* effect;
    Text kind;
    int index;
    float value; // set before reading; NaN keeps the default
    const char* expected;
};

// NaN can stand for "not set" because no case needs it as a value, while 0 is a real setting. It
// compares unequal even to itself, hence the isnan test below.
const float keep = std::numeric_limits<float>::quiet_NaN();
} // namespace

class ParameterText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P (ParameterText, IsWrittenAtMostEightCharactersWideAndZeroFilled)
{
    const auto c = GetParam();
    auto effect = makeEffect (c.effect);
    if (!std::isnan (c.value))
        effect->setParameter (c.index, c.value);
    TextBuffer buffer;
    writeParameterText (*effect, c.kind, c.index, buffer.bytes);
    EXPECT_EQ (buffer.text(), c.expected);
    // The extra one is the terminator: the getter has to fill its whole field with zeros, however
    // short the text is.
    EXPECT_TRUE (buffer.zeroFilledUpTo (AudioEffectX::parameterTextLength + 1));
}

// The large values show the cut at eight characters. For Distance3 parameter 0 the display is ten
// times the value, so 12345.678 would read 123456.78 and loses its last digit. Parameter 1 shows
// 70 * value + 70: 0.5 gives 105.00, and 1000 gives 70070.00, which just fits. ClearCoat's 1e9
// ends as the first eight digits of 2147483647, the largest 32-bit int. 0.125 is an exact tie in
// binary and rounds to the even digit, 0.12.
INSTANTIATE_TEST_SUITE_P (
    Texts, ParameterText,
    ::testing::Values (
        TextCase{ "ClearCoat", Text::name, 0, keep, "Select" }, TextCase{ "ClearCoat", Text::name, 1, keep, "Dry/Wet" },
        TextCase{ "ClearCoat", Text::label, 0, keep, "" }, TextCase{ "ClearCoat", Text::label, 1, keep, "" },
        TextCase{ "ClearCoat", Text::display, 0, 0.0f, "0" }, TextCase{ "ClearCoat", Text::display, 0, keep, "8" },
        TextCase{ "ClearCoat", Text::display, 0, 1.0f, "16" },
        TextCase{ "ClearCoat", Text::display, 0, 0.99999994f, "16" },
        TextCase{ "ClearCoat", Text::display, 0, 1e9f, "21474836" },
        TextCase{ "ClearCoat", Text::display, 1, keep, "1.00" },
        TextCase{ "ClearCoat", Text::display, 1, 0.125f, "0.12" },
        TextCase{ "Distance3", Text::name, 0, keep, "Distance" },
        TextCase{ "Distance3", Text::name, 1, keep, "Top dB" }, TextCase{ "Distance3", Text::name, 2, keep, "Dry/Wet" },
        TextCase{ "Distance3", Text::label, 0, keep, "miles" }, TextCase{ "Distance3", Text::label, 1, keep, "dB" },
        TextCase{ "Distance3", Text::label, 2, keep, "" }, TextCase{ "Distance3", Text::display, 0, keep, "5.00" },
        TextCase{ "Distance3", Text::display, 1, keep, "105.00" },
        TextCase{ "Distance3", Text::display, 2, keep, "1.00" },
        TextCase{ "Distance3", Text::display, 1, 1.0f, "140.00" },
        TextCase{ "Distance3", Text::display, 0, 12345.678f, "123456.7" },
        TextCase{ "Distance3", Text::display, 1, 100.0f, "7070.00" },
        TextCase{ "Distance3", Text::display, 1, 1000.0f, "70070.00" }));

struct RangeCase
{
    const char* effect;
    int index;
};

class OutOfRangeIndex : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P (OutOfRangeIndex, ChangesNothingReadsZeroAndLeavesTextsUntouched)
{
    const auto c = GetParam();
    auto effect = makeEffect (c.effect);
    const int count = effect->getNumParameters();
    // A snapshot of all valid parameters, so that a write landing on a neighbouring parameter is
    // noticed as well.
    std::vector<float> before;
    for (int i = 0; i < count; ++i)
        before.push_back (effect->getParameter (i));

    effect->setParameter (c.index, 0.123f);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ (effect->getParameter (i), before[static_cast<std::size_t> (i)]);
    EXPECT_EQ (effect->getParameter (c.index), 0.0f);
    for (auto kind : { Text::name, Text::display, Text::label })
    {
        // A new buffer for each kind; otherwise a write by one getter would be blamed on the next.
        TextBuffer buffer;
        writeParameterText (*effect, kind, c.index, buffer.bytes);
        EXPECT_TRUE (buffer.untouched());
    }
}

// Each effect is tried just below its range, at its parameter count (2 or 3), which is the first
// invalid index, and further out.
INSTANTIATE_TEST_SUITE_P (Indices, OutOfRangeIndex,
                          ::testing::Values (RangeCase{ "ClearCoat", -1 }, RangeCase{ "ClearCoat", 2 },
                                             RangeCase{ "ClearCoat", 5 }, RangeCase{ "Distance3", -1 },
                                             RangeCase{ "Distance3", 3 }, RangeCase{ "Distance3", 1000 }));

struct IdentityCase
{
    const char* effect;
    int parameters;
    const char* product;
};

class EffectIdentity : public ::testing::TestWithParam<IdentityCase>
{
};

TEST_P (EffectIdentity, ReportsItsTextsAndFixedValues)
{
    const auto c = GetParam();
    auto effect = makeEffect (c.effect);
    EXPECT_EQ (effect->getNumParameters(), c.parameters);
    EXPECT_EQ (effect->getSampleRate(), 44100.0f);

    // Four separate buffers, so each getter starts from markers and cannot pass on text left by
    // another.
    TextBuffer name, product, vendor, program;
    EXPECT_TRUE (effect->getEffectName (name.bytes));
    EXPECT_TRUE (effect->getProductString (product.bytes));
    EXPECT_TRUE (effect->getVendorString (vendor.bytes));
    effect->getProgramName (program.bytes);
    EXPECT_EQ (name.text(), c.effect);
    EXPECT_EQ (product.text(), c.product);
    EXPECT_EQ (vendor.text(), "airwindows");
    EXPECT_EQ (program.text(), "Default");
    // The effect name and the program name have different field lengths, so each is checked
    // against its own constant plus the terminator.
    EXPECT_TRUE (name.zeroFilledUpTo (AudioEffectX::stringLength + 1));
    EXPECT_TRUE (program.zeroFilledUpTo (AudioEffect::programNameLength + 1));
    EXPECT_EQ (effect->getPlugCategory(), 1);
    EXPECT_EQ (effect->getVendorVersion(), 1000);
}

INSTANTIATE_TEST_SUITE_P (Effects, EffectIdentity,
                          ::testing::Values (IdentityCase{ "ClearCoat", 2, "airwindows ClearCoat" },
                                             IdentityCase{ "Distance3", 3, "airwindows Distance3" }));

TEST (ProgramName, KeepsAtMostTwentyFourCharacters)
{
    // One instance takes all the names in turn, so the empty name must also clear the "Hall" set
    // before it.
    Distance3 effect;
    for (const std::string name : { "Hall", "", "123456789012345678901234", "abcdefghijklmnopqrstuvwxyz1234" })
    {
        effect.setProgramName (name.c_str());
        TextBuffer buffer;
        effect.getProgramName (buffer.bytes);
        // substr leaves shorter names whole and cuts the 30-character one after "x", its 24th
        // character.
        EXPECT_EQ (buffer.text(), name.substr (0, 24));
        EXPECT_TRUE (buffer.zeroFilledUpTo (25));
    }
}

struct CapabilityCase
{
    const char* text;
    int expected;
};

class Capability : public ::testing::TestWithParam<CapabilityCase>
{
};

// Only the exact text counts: a change of case or a missing last letter gives -1, and so does a
// null pointer.
TEST_P (Capability, IsAnExactCaseSensitiveLookup)
{
    ClearCoat effect;
    EXPECT_EQ (effect.canDo (GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Texts, Capability,
                          ::testing::Values (CapabilityCase{ "x2in2out", 1 }, CapabilityCase{ "plugAsSend", 1 },
                                             CapabilityCase{ "plugAsChannelInsert", 1 }, CapabilityCase{ "", -1 },
                                             CapabilityCase{ "X2IN2OUT", -1 }, CapabilityCase{ "x2in2ou", -1 },
                                             CapabilityCase{ "plugassend", -1 },
                                             CapabilityCase{ "receiveVstMidiEvent", -1 },
                                             CapabilityCase{ nullptr, -1 }));

TEST (Chunk, HoldsTheParametersAsFloatsInIndexOrder)
{
    Distance3 effect;
    effect.setParameter (0, 0.25f);
    // Parameter 1 is left alone, so the chunk must also carry its default, 0.5. The 7.5 shows that
    // neither setParameter nor getChunk limits a value; setChunk does that.
    effect.setParameter (2, 7.5f);
    void* data = nullptr;
    // Three floats of four bytes. The assertion ends the test on a wrong size, before the values
    // are read.
    ASSERT_EQ (effect.getChunk (&data), 12);
    const auto* values = static_cast<const float*> (data);
    EXPECT_EQ (values[0], 0.25f);
    EXPECT_EQ (values[1], 0.5f);
    EXPECT_EQ (values[2], 7.5f);
    std::free (data);
}

struct ChunkCase
{
    std::vector<float> block;
    // Given apart from the block, because setChunk goes by this size and not by what the vector
    // holds.
    std::int32_t byteSize;
    float select;
    float dryWet;
};

class ChunkRestore : public ::testing::TestWithParam<ChunkCase>
{
};

TEST_P (ChunkRestore, LimitsEachValueToZeroToOne)
{
    const auto c = GetParam();
    ClearCoat effect;
    EXPECT_EQ (effect.setChunk (c.block.data(), c.byteSize), 0);
    EXPECT_EQ (effect.getParameter (0), c.select);
    EXPECT_EQ (effect.getParameter (1), c.dryWet);
}

// The first case, -0.5 and 2.0, comes back as 0 and 1. The 12-byte block has one float more than
// ClearCoat has parameters, and the third is ignored. With size 0 both defaults, 0.5 and 1, stay
// although the vector holds 0.7.
INSTANTIATE_TEST_SUITE_P (
    Blocks, ChunkRestore,
    ::testing::Values (ChunkCase{ { -0.5f, 2.0f }, 8, 0.0f, 1.0f }, ChunkCase{ { 0.3f, 0.6f }, 8, 0.3f, 0.6f },
                       ChunkCase{ { 1.0f, 0.0f }, 8, 1.0f, 0.0f }, ChunkCase{ { 0.7f, 0.2f, 0.9f }, 12, 0.7f, 0.2f },
                       // A block shorter than the parameters restores what it holds.
                       ChunkCase{ { 0.7f }, 4, 0.7f, 1.0f }, ChunkCase{ { 0.7f }, 0, 0.5f, 1.0f }));

TEST (Chunk, RoundTripsThroughAnotherInstance)
{
    Distance3 source, target;
    source.setParameter (0, 0.9f);
    source.setParameter (1, 0.1f);
    void* data = nullptr;
    const auto size = source.getChunk (&data);
    target.setChunk (data, size);
    // Freed before the comparison, so target must hold its own copies of the values.
    std::free (data);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (target.getParameter (i), source.getParameter (i));
}
