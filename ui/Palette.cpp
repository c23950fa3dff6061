/*
 * Builds two constant colour tables and hands out references to them, so callers share one copy
 * and can't alter it.
 */
#include "ui/Palette.h"

namespace tessel
{
const Palette& palette()
{
    // Function-local statics: built on first call, thread-safe, never changed.
    static const Palette table { {
        juce::Colour (0xff000000), juce::Colour (0xff1b1b1d), juce::Colour (0xff2a2a2e), juce::Colour (0xff2e2e33),
        juce::Colour (0xfff4f4f4), juce::Colour (0xffa9abb0), juce::Colour (0xff000000), juce::Colour (0xff5fa8d3),
        juce::Colour (0xffffb340), juce::Colour (0xff121214), juce::Colour (0xff34353a), juce::Colour (0xff2a2b30),
    } };
    return table;
}

const ControlPalette& controlPalette()
{
    // Values are ARGB with alpha in the top byte: 0x24ffffff is white at 36 of 255, the one
    // see-through entry here.
    static const ControlPalette table { {
        juce::Colour (0xfff4f4f5), juce::Colour (0xffa7a9b0), juce::Colour (0xff6c6e76), juce::Colour (0xff0c0d0f),
        juce::Colour (0xff1b1c20), juce::Colour (0xff2a2c31), juce::Colour (0x24ffffff), juce::Colour (0xff0b0b0d),
    } };
    return table;
}
} // namespace tessel
