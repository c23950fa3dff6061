// Renders audio through the built VST3 plug-in, headless. Run it with --help
// for the options.

#include "render/RenderJob.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// One demo render: its output file name, the label printed with the result, and the parameters
// laid over the command line's settings. The list does not own its elements. They stay alive
// because the entries sit in a namespace-scope array, so an entry must not be copied out of a
// function that builds it from local values.
struct DemoRender
{
    const char* file;
    const char* label;
    std::initializer_list<std::pair<const char*, const char*>> parameters;
};

// The last two entries differ only in Level Lock. The other entries don't name it, so a --set for
// it still reaches them.
const DemoRender demoRenders[] = {
    { "01-near-room.wav", "near, room", { { "Distance", "0.1" }, { "Space", "0.3" }, { "Type", "0" } } },
    { "02-middle-room.wav", "middle, room", { { "Distance", "0.4" }, { "Space", "0.5" }, { "Type", "0" } } },
    { "03-middle-hall.wav", "middle, hall", { { "Distance", "0.5" }, { "Space", "0.6" }, { "Type", "1" } } },
    { "04-far-hall.wav", "far, hall", { { "Distance", "0.8" }, { "Space", "0.7" }, { "Type", "1" } } },
    { "05-far-outdoors.wav", "far, outdoors", { { "Distance", "0.9" }, { "Space", "0.5" }, { "Type", "2" } } },
    { "06-far-outdoors-unlocked.wav", "far, outdoors, level lock off",
      { { "Distance", "0.9" }, { "Space", "0.5" }, { "Type", "2" }, { "Level Lock", "0" } } },
};

const char* const usage =
    "Usage: yondering-render [options]\n"
    "       yondering-render --demo DIR [options]\n"
    "\n"
    "Renders a WAV file through the built Yondering VST3 plug-in, headless, and\n"
    "prints the output's peak, loudness and the distance the plug-in shows.\n"
    "\n"
    "Options:\n"
    "  --bundle DIR          the .vst3 bundle to load (default: the one built with this tool)\n"
    "  --in FILE             input WAV file (default: the test voice)\n"
    "  --out FILE            output WAV file (default: yondering-out.wav in the current folder)\n"
    "  --rate HZ             sample rate, 8000 to 384000 (default: 48000)\n"
    "  --block N             block size in samples, 1 or more (default: 512)\n"
    "  --channels 1|2        mono or stereo (default: 2)\n"
    "  --tail SECONDS        silence rendered after the input, 0 or more (default: 2)\n"
    "  --set NAME=VALUE      sets a parameter by its name, e.g. --set Distance=0.8;\n"
    "                        VALUE is a plain value (Distance 0..1, Type 0..2, Input -24..24)\n"
    "                        or text the plug-in parses itself, e.g. --set \"Distance=text:20 m\";\n"
    "                        may be given more than once. Names: Distance, Space, Type,\n"
    "                        Level Lock, Follow, Mix, Input, Output, Bypass\n"
    "  --demo DIR            renders the demo set into DIR instead of one file\n"
    "  -h, --help            shows this text\n";

// Returns the exit code along with printing, so a caller can write return fail (...). Errors go to
// stderr and leave stdout to the results.
int fail (const juce::String& message)
{
    std::cerr << "yondering-render: " << message << std::endl;
    return 1;
}

bool isHelp (const juce::String& argument) { return argument == "--help" || argument == "-h"; }

// Reads the options into settings; help is set, and nothing else read, when
// --help or -h stands where an option may.
bool parseArguments (const juce::StringArray& args, yndhost::RenderSettings& settings, juce::File& demoDir,
                     bool& help, juce::String& error)
{
    // Index 0 is the program name. Each option takes two arguments, so i also moves on inside the
    // loop.
    for (int i = 1; i < args.size(); ++i)
    {
        const auto& a = args[i];
        // Tested before the value check, since help takes no value and may stand last. In a
        // value's place, as in "--out -h", it is taken as the value.
        if (isHelp (a))
        {
            help = true;
            return true;
        }
        // This comes before the name is looked at, so an unknown option standing last is reported
        // as missing its value.
        const bool hasValue = i + 1 < args.size();
        if (! hasValue)
        {
            error = "missing value after " + a;
            return false;
        }
        // The reference a stays bound to the option's own element while i steps on to its value.
        const auto value = args[++i];
        // A repeated option replaces the earlier one, while --set adds up by name. It splits at
        // the first '=' only: "Distance=text:20 m" gives the name Distance and the value "text:20
        // m", and a later '=' stays in the value. A --set without '=' falls through to the
        // unknown-argument error.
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
    // Checked once the loop is done, so the order of the options doesn't matter. Both ends of the
    // rate range are allowed. Text that isn't a number reads as 0, which rate, block and channels
    // refuse.
    if (settings.sampleRate < 8000.0 || settings.sampleRate > 384000.0 || settings.blockSize < 1
        || (settings.channels != 1 && settings.channels != 2) || settings.tailSeconds < 0.0)
    {
        error = "rate, block, channels or tail out of range";
        return false;
    }
    return true;
}

// Renders one job and gives back the process exit code: 0 after printing the summary line, 1 after
// printing the error.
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
    // Declared first so that it is destroyed last: JUCE stays initialised for as long as the other
    // objects in main exist.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args (argv, argc);

    yndhost::RenderSettings settings;
    // The defaults go in before parsing, which overwrites just the fields whose options are given.
    settings.bundle = juce::File (YND_BUNDLE_PATH);
    settings.input = juce::File (YND_DEFAULT_VOICE);
    settings.output = juce::File::getCurrentWorkingDirectory().getChildFile ("yondering-out.wav");
    juce::File demoDir;
    bool help = false;
    juce::String error;
    if (! parseArguments (args, settings, demoDir, help, error))
        return fail (error + " (see --help)");
    if (help)
    {
        std::cout << usage;
        return 0;
    }

    // An empty File means that --demo was not used.
    if (demoDir == juce::File())
        return runOne (settings, "custom");

    if (! demoDir.createDirectory())
        return fail ("cannot create " + demoDir.getFullPathName());
    for (const auto& demo : demoRenders)
    {
        // Each entry starts from a fresh copy, so its parameters don't carry over to the next one.
        // An entry wins over a --set of the same name, and its file replaces --out.
        auto job = settings;
        job.output = demoDir.getChildFile (demo.file);
        for (const auto& [name, value] : demo.parameters)
            job.parameters.set (name, value);
        // The first failure ends the set, with its message already printed. Files rendered before
        // it stay in the folder.
        if (runOne (job, demo.label) != 0)
            return 1;
    }
    return 0;
}
