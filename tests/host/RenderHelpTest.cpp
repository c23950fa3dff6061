// The render tool as a person meets it on the command line.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
struct Run
{
    // Stays -1 when the tool does not start or does not finish in time, which fails the tests for
    // 0 and for 1 alike.
    int exitCode = -1;
    juce::String output; // standard output and standard error together
};

Run runTool (const juce::StringArray& arguments)
{
    juce::StringArray command { YND_RENDER_TOOL };
    command.addArray (arguments);
    juce::ChildProcess tool;
    Run run;
    if (! tool.start (command))
        return run;
    // Reads until the tool closes its output, and does so before waiting. A tool blocked on a full
    // pipe would otherwise never exit.
    run.output = tool.readAllProcessOutput();
    if (tool.waitForProcessToFinish (30000))
        run.exitCode = (int) tool.getExitCode();
    return run;
}
} // namespace

TEST (RenderTool, HelpPrintsTheUsageWithEveryOptionAndSucceeds)
{
    // The last one puts --help behind a valid option, so help must win wherever it stands and
    // without the input and output files.
    const std::vector<juce::StringArray> asks = { { "--help" }, { "-h" }, { "--rate", "44100", "--help" } };
    for (const auto& ask : asks)
    {
        const auto run = runTool (ask);
        SCOPED_TRACE (ask.joinIntoString (" ").toStdString());
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_TRUE (run.output.startsWith ("Usage: yondering-render")) << run.output;
        for (const auto* option : { "--bundle DIR", "--in FILE", "--out FILE", "--rate HZ", "--block N",
                                    "--channels 1|2", "--tail SECONDS", "--set NAME=VALUE", "--demo DIR",
                                    "-h, --help" })
            EXPECT_TRUE (run.output.contains (option)) << option;
        // Asking for help must not also bring up a complaint about the arguments.
        EXPECT_FALSE (run.output.contains ("missing value"));
    }
}

TEST (RenderTool, BadArgumentsStillFailAndPointToHelp)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* message;
    };
    // One case each for an option without its value, an unknown option and a value out of range.
    // The unknown one is reported together with the word after it.
    const std::vector<Case> cases = {
        { { "--bundle" }, "yondering-render: missing value after --bundle (see --help)" },
        { { "--speed", "2" }, "yondering-render: unknown argument --speed 2 (see --help)" },
        { { "--channels", "3" }, "yondering-render: rate, block, channels or tail out of range (see --help)" },
    };
    for (const auto& c : cases)
    {
        const auto run = runTool (c.arguments);
        EXPECT_EQ (run.exitCode, 1) << c.message;
        // The whole output is compared, so a usage text or a second message after the error would
        // fail here.
        EXPECT_EQ (run.output.trim(), c.message);
    }
}
