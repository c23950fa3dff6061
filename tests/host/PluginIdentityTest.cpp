/*
 * Pins down what a host learns about the plug-in before any audio flows: its description, buses,
 * accepted layouts, parameters and bypass. Everything is asked of the loaded bundle through JUCE's
 * host-side classes, so the expected strings are those a user sees in the host. Parameters are
 * looked up by their display name, and their values are normalised to 0 to 1.
 */
#include "HostFixture.h"

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

// With withOutput false the output list stays empty and out is ignored.
Layout makeLayout (juce::AudioChannelSet in, juce::AudioChannelSet out, bool withOutput = true)
{
    Layout layout;
    layout.inputBuses.add (in);
    if (withOutput)
        layout.outputBuses.add (out);
    return layout;
}
} // namespace

using PluginIdentity = HostFixture;

TEST_F (PluginIdentity, DescribesItselfToTheHost)
{
    const auto d = plugin->getPluginDescription();
    EXPECT_EQ (d.name, "Brenlow Yondering Effect");
    EXPECT_EQ (d.manufacturerName, "Halvern");
    EXPECT_EQ (d.version, "1.0.0");
    EXPECT_EQ (d.category, "Fx|Reverb");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (plugin->getName(), "Brenlow Yondering Effect");
}

TEST_F (PluginIdentity, HasOneStereoBusEachWayWithNoLatencyAndATwoSecondTail)
{
    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    // Prepared first, because a plug-in may report its latency only once it knows the sample rate
    // and block size.
    plugin->prepareToPlay (sampleRate, blockSize);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 2.0);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
}

TEST_F (PluginIdentity, AcceptsOnlyEqualMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* what;
        Layout layout;
        bool accepted;
    };
    // The 5.1 case has equal layouts on both sides and is still refused, so matching input and
    // output is not enough.
    const Case cases[] = {
        { "mono/mono", makeLayout (Set::mono(), Set::mono()), true },
        { "stereo/stereo", makeLayout (Set::stereo(), Set::stereo()), true },
        { "stereo/mono", makeLayout (Set::stereo(), Set::mono()), false },
        { "mono/stereo", makeLayout (Set::mono(), Set::stereo()), false },
        { "5.1/5.1", makeLayout (Set::create5point1(), Set::create5point1()), false },
    };
    // This only asks. The layout in use stays as it is until setBusesLayout below.
    for (const auto& c : cases)
        EXPECT_EQ (plugin->checkBusesLayoutSupported (c.layout), c.accepted) << c.what;

    // What a host can actually switch to.
    EXPECT_TRUE (plugin->setBusesLayout (makeLayout (Set::mono(), Set::mono())));
    // Shows that the switch took effect and was not merely accepted.
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 1);
    EXPECT_FALSE (plugin->setBusesLayout (makeLayout (Set::stereo(), Set::mono())));
    // Still possible after the refused request, and it leaves the instance in stereo again.
    EXPECT_TRUE (plugin->setBusesLayout (makeLayout (Set::stereo(), Set::stereo())));
}

TEST_F (PluginIdentity, OffersItsNineParametersWithLabelsDefaultsAndTexts)
{
    struct Case
    {
        const char* name;
        const char* label;
        const char* defaultText;
    };
    // Switches and choices have no unit, so their label is empty. The other default texts carry
    // the unit themselves.
    const Case cases[] = {
        { "Distance", "m", "8.0 m" },  { "Space", "%", "40%" },      { "Type", "", "Room" },
        { "Level Lock", "", "On" },    { "Follow", "", "Off" },      { "Mix", "%", "100%" },
        { "Input", "dB", "0.0 dB" },   { "Output", "dB", "0.0 dB" }, { "Bypass", "", "Off" },
    };
    for (const auto& c : cases)
    {
        auto& p = param (c.name);
        EXPECT_EQ (p.getLabel(), c.label) << c.name;
        EXPECT_EQ (p.getText (p.getDefaultValue(), 64), c.defaultText) << c.name;
        // A freshly loaded instance must stand at its defaults. Both sides are normalised values,
        // not metres or decibels.
        EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue()) << c.name;
        EXPECT_TRUE (p.isAutomatable()) << c.name;
    }
}

TEST_F (PluginIdentity, ParameterTextsGoBothWaysThroughTheHost)
{
    struct Case
    {
        const char* name;
        float normalised;
        const char* text;
    };
    // The Input and Output rows fit a straight line from -24 dB over 48 dB: 0.5625 * 48 - 24 =
    // +3.0. Distance is not straight, since 0.4 gives 10 m and 1.0 gives 100 m. Type spreads its
    // choices evenly, so 0.5 is the middle one.
    const Case toText[] = {
        { "Distance", 0.0f, "0.5 m" }, { "Distance", 0.4f, "10 m" },  { "Distance", 1.0f, "100 m" },
        { "Space", 0.35f, "35%" },     { "Mix", 0.0f, "0%" },         { "Type", 0.5f, "Hall" },
        { "Type", 1.0f, "Outdoors" },  { "Input", 0.5625f, "+3.0 dB" }, { "Output", 0.0f, "-24.0 dB" },
    };
    for (const auto& c : toText)
        EXPECT_EQ (param (c.name).getText (c.normalised, 64), c.text) << c.name << " at " << c.normalised;

    // A unit may be left out. For Distance a bare number means metres, so "8" gives about 0.35,
    // while "50%" means half of the control's travel. "1000" lies beyond the range and ends at the
    // top, 1.0.
    const Case fromText[] = {
        { "Distance", 0.35f, "8" }, { "Distance", 0.5f, "50%" }, { "Distance", 1.0f, "1000" },
        { "Mix", 0.35f, "35%" },    { "Space", 0.35f, "35" },    { "Input", 0.375f, "-6 dB" },
    };
    for (const auto& c : fromText)
        EXPECT_NEAR (param (c.name).getValueForText (c.text), c.normalised, 2e-3) << c.name << " from " << c.text;
}

TEST_F (PluginIdentity, BypassParameterIsTheHostsBypass)
{
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (64), "Bypass");
    // Compares addresses, so a second parameter that merely has the same name would not pass.
    EXPECT_EQ (bypass, &param ("Bypass"));
}
