/*
 * Converts control positions to metres and percent, formats them and decibels as text, and reads
 * typed text back. The host's distance and percent texts are made from the editor's by changing
 * only case or spacing, so a change to metresText or percentText shows in both.
 */
#include "processor/ValueTexts.h"

#include <cmath>

namespace ynd
{
namespace
{
    // Clamp to 0..1 so that NaN falls to 0.
    float clampUnit (float x)
    {
        if (! (x > 0.0f))
            return 0.0f;
        return x < 1.0f ? x : 1.0f;
    }

    float roundToTenth (float v) { return std::round (v * 10.0f) / 10.0f; }
} // namespace

float normalisedToMetres (float x)
{
    // Position 0 gives 0.5 m, 0.5 gives about 15.8 m and 1 gives 100 m.
    const float j = clampUnit (std::pow (clampUnit (x), 0.6169f));
    return 0.5f * std::pow (200.0f, j);
}

juce::String metresText (float metres)
{
    // The rounded value picks the format: 9.96 rounds to 10.0 and so reads "10 M", not "10.0 M".
    const float r = roundToTenth (metres);
    if (r < 10.0f)
        return juce::String (r, 1) + " M";
    return juce::String (static_cast<int> (std::nearbyint (metres))) + " M";
}

juce::String distanceValueText (float x) { return metresText (normalisedToMetres (x)); }

juce::String percentText (float x)
{
    return juce::String (static_cast<int> (std::nearbyint (clampUnit (x) * 100.0f))) + " %";
}

juce::String distanceParamText (float x, int) { return distanceValueText (x).toLowerCase(); }

juce::String percentParamText (float x, int) { return percentText (x).replace (" %", "%"); }

juce::String decibelText (float decibels, int)
{
    float r = roundToTenth (decibels);
    if (r == 0.0f)
        r = 0.0f; // no "-0.0"
    return (r > 0.0f ? "+" : "") + juce::String (r, 1) + " dB";
}

float distanceFromText (const juce::String& text)
{
    float v = text.getFloatValue();
    if (text.containsChar ('%'))
        return clampUnit (v / 100.0f);

    v = v < 0.5f ? 0.5f : std::min (v, 100.0f);
    // Undoes normalisedToMetres: the exponent below is 1 / 0.6169, and "10 m" gives about 0.397.
    const float c = std::log (2.0f * v) / std::log (200.0f);
    return clampUnit (std::pow (c, 1.6210082f));
}

float percentFromText (const juce::String& text) { return text.getFloatValue() / 100.0f; }
} // namespace ynd
