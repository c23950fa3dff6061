// The plug-in's window as a host shows it: the built VST3 loaded through
// JUCE's VST3 hosting, its editor opened in a desktop window on a real X
// display, resized by the host, photographed, and its preset keys clicked
// with a real pointer while the host watches its program parameter.
#include "WindowTestSupport.h"

#include "host/PluginHost.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using yndwindow::pump;

const juce::Colour backdrop (0xffff00ff);

// The host's window: a plain desktop window at the screen's top-left corner
// holding the plug-in's editor at its own top-left, on a backdrop colour that
// the plug-in never draws, so a screenshot shows where the plug-in's window is.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editorToShow) : editor (editorToShow)
    {
        setOpaque (true);
        setBounds (0, 0, 2100, 1300);
        addAndMakeVisible (editor);
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override { removeChildComponent (&editor); }

    void paint (juce::Graphics& g) override { g.fillAll (backdrop); }

private:
    juce::AudioProcessorEditor& editor;
};

// The plug-in's own native window: the hosted editor embeds it through the
// XEmbed protocol, so it is the one X window inside the embedding window.
bool pluginWindowSize (juce::AudioProcessorEditor& hosted, int& width, int& height)
{
    for (auto* child : hosted.getChildren())
        if (auto* embed = dynamic_cast<juce::XEmbedComponent*> (child))
        {
            const auto inner = yndwindow::display()->childWindows (embed->getHostWindowID());
            return inner.size() == 1 && yndwindow::display()->windowSize (inner[0], width, height);
        }
    return false;
}

juce::Rectangle<int> embeddedBounds (juce::AudioProcessorEditor& hosted)
{
    for (auto* child : hosted.getChildren())
        if (dynamic_cast<juce::XEmbedComponent*> (child) != nullptr)
            return child->getBounds();
    return {};
}

bool isBackdrop (juce::uint32 argb) { return argb == backdrop.getARGB(); }

// Drawn by the plug-in: neither the backdrop nor the host's black filling.
bool isDrawn (juce::uint32 argb) { return ! isBackdrop (argb) && argb != 0xff000000u; }

// The smallest rectangle holding every pixel that passes the test.
template <typename Test>
juce::Rectangle<int> areaWhere (const juce::Image& shot, Test test)
{
    int left = shot.getWidth(), top = shot.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            if (test (shot.getPixelAt (x, y).getARGB()))
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
    if (right < 0)
        return {};
    return juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
}

// Share of the pixels in an area that the plug-in drew.
double drawnShare (const juce::Image& shot, juce::Rectangle<int> area)
{
    int drawn = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            drawn += isDrawn (shot.getPixelAt (x, y).getARGB()) ? 1 : 0;
    return area.isEmpty() ? 0.0 : (double) drawn / (area.getWidth() * area.getHeight());
}

// Mean difference per colour channel (0 to 255) between two pictures of one size.
double meanDifference (const juce::Image& a, const juce::Image& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                   + std::abs (p.getBlue() - q.getBlue());
        }
    return sum / (3.0 * a.getWidth() * a.getHeight());
}

class HostWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (yndwindow::display() == nullptr)
            GTEST_SKIP() << yndwindow::noDisplayReason();
        yndwindow::resetPrivateHome();
        juce::String error;
        plugin = host.load (juce::File (YND_BUNDLE_PATH), 48000.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    void TearDown() override
    {
        window.reset();
        editor.reset();
        plugin.reset();
    }

    void open()
    {
        editor.reset (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<HostWindow> (*editor);
        settle();
    }

    void close()
    {
        window.reset();
        editor.reset();
        pump (100);
    }

    // Lets the plug-in's native window follow the host's size, then paint.
    void settle()
    {
        yndwindow::pumpUntil (
            [this] {
                int w = 0, h = 0;
                return pluginWindowSize (*editor, w, h) && w == editor->getWidth() && h == editor->getHeight();
            },
            3000);
        pump (250);
    }

    // A resize as a host makes it when the user drags its window's corner.
    void resizeTo (int width, int height)
    {
        editor->setSize (width, height);
        settle();
    }

    void expectSizes (int width, int height, const char* what)
    {
        SCOPED_TRACE (what);
        EXPECT_EQ (editor->getWidth(), width);
        EXPECT_EQ (editor->getHeight(), height);
        EXPECT_EQ (embeddedBounds (*editor), juce::Rectangle<int> (width, height));
        int w = 0, h = 0;
        EXPECT_TRUE (pluginWindowSize (*editor, w, h)) << "no native window of the plug-in";
        EXPECT_EQ (w, width);
        EXPECT_EQ (h, height);
    }

    juce::Image photograph (const juce::String& name)
    {
        auto shot = yndwindow::screenshot ({ 0, 0, 2000, 1240 });
        EXPECT_TRUE (shot.isValid());
        // The picture keeps a strip of the host's backdrop around the plug-in's window.
        const auto file = yndwindow::saveContactSheet (
            shot.getClippedImage ({ 0, 0, editor->getWidth() + 24, editor->getHeight() + 24 }), name);
        EXPECT_TRUE (file.existsAsFile()) << name;
        return shot;
    }

    yndhost::PluginHost host;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
};

TEST_F (HostWindowTest, OpensAt960By600)
{
    open();
    expectSizes (960, 600, "first opening");
    const auto shot = photograph ("host-window-960x600");
    EXPECT_EQ (areaWhere (shot, [] (juce::uint32 c) { return ! isBackdrop (c); }), juce::Rectangle<int> (960, 600));
    // The scene fills the middle band edge to edge.
    EXPECT_GT (drawnShare (shot, { 0, 60, 960, 470 }), 0.9);
}

TEST_F (HostWindowTest, ResizesWithinLimitsAtAspect16)
{
    open();
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
        const char* what;
    };
    const Case cases[] = {
        { 1440, 900, 1440, 900, "a size of the right shape" },
        { 3000, 1875, 1920, 1200, "beyond the largest size" },
        { 400, 250, 720, 450, "below the smallest size" },
        { 1000, 1000, 1000, 625, "too tall for the shape" },
        { 1900, 800, 1280, 800, "too wide for the shape" },
        { 2000, 500, 800, 500, "too wide and beyond the width limit" },
    };
    for (const auto& c : cases)
    {
        resizeTo (c.width, c.height);
        expectSizes (c.expectedWidth, c.expectedHeight, c.what);
    }
}

TEST_F (HostWindowTest, CanvasFollowsAResizeTo1200By750)
{
    open();
    const auto before = yndwindow::screenshot ({ 0, 0, 960, 600 });
    resizeTo (1200, 750);
    expectSizes (1200, 750, "after the host's resize");

    const auto shot = photograph ("host-window-1200x750");
    EXPECT_EQ (areaWhere (shot, [] (juce::uint32 c) { return ! isBackdrop (c); }), juce::Rectangle<int> (1200, 750));
    // The scaled canvas reaches the new edges: the scene band runs edge to
    // edge, and what the plug-in draws ends near the new right and bottom edges.
    EXPECT_GT (drawnShare (shot, { 0, 75, 1200, 590 }), 0.9);
    const auto drawn = areaWhere (shot, isDrawn);
    EXPECT_GE (drawn.getRight(), 1190);
    EXPECT_GE (drawn.getBottom(), 730);

    // The whole canvas is scaled, not laid out anew: brought back to 960 x 600
    // the bigger window shows the same picture.
    const auto scaledBack =
        shot.getClippedImage ({ 0, 0, 1200, 750 }).rescaled (960, 600, juce::Graphics::highResamplingQuality);
    EXPECT_LT (meanDifference (scaledBack, before), 8.0);
}

TEST_F (HostWindowTest, ReopensAtTheLastSize)
{
    open();
    resizeTo (1200, 750);
    pump (700); // the size is stored half a second after the last change
    close();

    // Stored in the test's own HOME, as the window's scale with four decimals.
    const auto stored = juce::File ("~").findChildFiles (juce::File::findFiles, true, "*.settings");
    ASSERT_EQ (stored.size(), 1);
    EXPECT_TRUE (stored[0].loadFileAsString().contains ("1.2500")) << stored[0].loadFileAsString();

    open();
    expectSizes (1200, 750, "opened again");
}
} // namespace

namespace
{
// Gestures the plug-in starts on the host's program parameter: how a plug-in
// tells its host that the current program changed.
struct ProgramEdits : juce::AudioProcessorListener
{
    explicit ProgramEdits (juce::AudioProcessorParameter* p) : program (p) {}
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        if (program != nullptr && index == program->getParameterIndex())
            ++count;
    }
    juce::AudioProcessorParameter* program;
    int count = 0;
};

TEST_F (HostWindowTest, TheHostsProgramFollowsPresetsChosenInTheWindow)
{
    open();
    auto* program = yndhost::findParameter (*plugin, "Program");
    ASSERT_NE (program, nullptr) << "the host has no program parameter";
    ProgramEdits edits (program);
    plugin->addListener (&edits);
    ASSERT_EQ (plugin->getCurrentProgram(), 0);

    // The display order of the factory presets, which the arrow keys step through.
    const int order[] = { 0, 1, 5, 6, 2, 9, 3, 4, 10, 11, 12, 7, 8, 13 };
    const juce::Point<int> nextKey { 570, 20 }, previousKey { 538, 20 };
    struct Step
    {
        const char* what;
        juce::Point<int> key;
        int program;
    };
    const Step steps[] = {
        { "next from the first", nextKey, order[1] },
        { "next again", nextKey, order[2] },
        { "previous", previousKey, order[1] },
        { "previous again", previousKey, order[0] },
        { "previous wraps to the last", previousKey, order[13] },
    };
    yndwindow::Pointer pointer;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const int before = edits.count;
        pointer.click (step.key);
        EXPECT_TRUE (yndwindow::pumpUntil ([&] { return plugin->getCurrentProgram() == step.program; }, 3000))
            << "the host shows program " << plugin->getCurrentProgram();
        EXPECT_NEAR (program->getValue(), (float) step.program / 13.0f, 1e-4f);
        EXPECT_EQ (edits.count, before + 1);
    }

    // A program the host sets is not sent back to it.
    const int before = edits.count;
    plugin->setCurrentProgram (4);
    pump (400);
    EXPECT_EQ (plugin->getCurrentProgram(), 4);
    EXPECT_EQ (edits.count, before);

    // And the window steps on from there.
    pointer.click (nextKey);
    EXPECT_TRUE (yndwindow::pumpUntil ([&] { return plugin->getCurrentProgram() == order[8]; }, 3000));
    plugin->removeListener (&edits);
}
} // namespace
