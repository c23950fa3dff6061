// Renders audio through the built VST3 plug-in, headless.
//
//   yondering-render [--bundle DIR] [--in FILE] [--out FILE] [--rate HZ] [--block N]
//                    [--channels 1|2] [--tail SECONDS] [--set NAME=VALUE ...]
//   yondering-render --demo DIR      renders the demo set into DIR
//
// VALUE is a plain value (distance 0..1, type 0..2, input -24..24) or
// "text:..." parsed by the plug-in itself (e.g. --set "Distance=text:20 m").

#include "render/RenderJob.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
struct DemoRender
{
    const char* file;
    const char* label;
    std::initializer_list<std::pair<const char*, const char*>> parameters;
};

const DemoRender demoRenders[] = {
    { "01-near-room.wav", "near, room", { { "Distance", "0.1" }, { "Space", "0.3" }, { "Type", "0" } } },
    { "02-middle-room.wav", "middle, room", { { "Distance", "0.4" }, { "Space", "0.5" }, { "Type", "0" } } },
    { "03-middle-hall.wav", "middle, hall", { { "Distance", "0.5" }, { "Space", "0.6" }, { "Type", "1" } } },
    { "04-far-hall.wav", "far, hall", { { "Distance", "0.8" }, { "Space", "0.7" }, { "Type", "1" } } },
    { "05-far-outdoors.wav", "far, outdoors", { { "Distance", "0.9" }, { "Space", "0.5" }, { "Type", "2" } } },
    { "06-far-outdoors-unlocked.wav", "far, outdoors, level lock off",
      { { "Distance", "0.9" }, { "Space", "0.5" }, { "Type", "2" }, { "Level Lock", "0" } } },
};

int fail (const juce::String& message)
{
    std::cerr << "yondering-render: " << message << std::endl;
    return 1;
}

bool parseArguments (const juce::StringArray& args, yndhost::RenderSettings& settings, juce::File& demoDir,
                     juce::String& error)
{
    for (int i = 1; i < args.size(); ++i)
    {
        const auto& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (! hasValue)
        {
            error = "missing value after " + a;
            return false;
        }
        const auto value = args[++i];
        if (a == "--bundle") settings.bundle = juce::File (value);
        else if (a == "--in") settings.input = juce::File (value);
        else if (a == "--out") settings.output = juce::File (value);
        else if (a == "--rate") settings.sampleRate = value.getDoubleValue();
        else if (a == "--block") settings.blockSize = value.getIntValue();
        else if (a == "--channels") settings.channels = value.getIntValue();
        else if (a == "--tail") settings.tailSeconds = value.getDoubleValue();
        else if (a == "--demo") demoDir = juce::File (value);
        else if (a == "--set" && value.containsChar ('='))
            settings.parameters.set (value.upToFirstOccurrenceOf ("=", false, false),
                                     value.fromFirstOccurrenceOf ("=", false, false));
        else
        {
            error = "unknown argument " + a + " " + value;
            return false;
        }
    }
    if (settings.sampleRate < 8000.0 || settings.sampleRate > 384000.0 || settings.blockSize < 1
        || (settings.channels != 1 && settings.channels != 2) || settings.tailSeconds < 0.0)
    {
        error = "rate, block, channels or tail out of range";
        return false;
    }
    return true;
}

int runOne (const yndhost::RenderSettings& settings, const juce::String& label)
{
    yndhost::RenderSummary summary;
    juce::String error;
    if (! yndhost::render (settings, summary, error))
        return fail (error);
    std::cout << settings.output.getFileName() << " (" << label << "): " << yndhost::describe (summary) << std::endl;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args (argv, argc);

    yndhost::RenderSettings settings;
    settings.bundle = juce::File (YND_BUNDLE_PATH);
    settings.input = juce::File (YND_DEFAULT_VOICE);
    settings.output = juce::File::getCurrentWorkingDirectory().getChildFile ("yondering-out.wav");
    juce::File demoDir;
    juce::String error;
    if (! parseArguments (args, settings, demoDir, error))
        return fail (error);

    if (demoDir == juce::File())
        return runOne (settings, "custom");

    if (! demoDir.createDirectory())
        return fail ("cannot create " + demoDir.getFullPathName());
    for (const auto& demo : demoRenders)
    {
        auto job = settings;
        job.output = demoDir.getChildFile (demo.file);
        for (const auto& [name, value] : demo.parameters)
            job.parameters.set (name, value);
        if (runOne (job, demo.label) != 0)
            return 1;
    }
    return 0;
}
