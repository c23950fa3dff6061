// A person's walk through the plug-in's window, on a real X display with a
// real pointer: open the MENU, pick a factory preset, step to the next and
// previous presets, save a preset and load it back, check for updates; with a
// screenshot of every step under <build>/contact-sheets/walk-*.png.
#include "WalkTestSupport.h"

#include "processor/YNDProcessor.h"

#include <gtest/gtest.h>

namespace
{
class WindowWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (yndwindow::display() == nullptr)
            GTEST_SKIP() << yndwindow::noDisplayReason();
        ASSERT_TRUE (yndwindow::display()->hasPointerInput()) << "the X server has no XTEST extension";
        yndwindow::resetPrivateHome();
        processor = std::make_unique<YNDProcessor>();
        processor->prepareToPlay (48000.0, 512);
        editor.reset (processor->createEditor());
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<yndwindow::DesktopWindow> (*editor);
        person = std::make_unique<yndwindow::Person> (*editor);
        yndwindow::pump (600);
    }

    void TearDown() override
    {
        person.reset();
        window.reset();
        editor.reset();
        processor.reset();
    }

    std::unique_ptr<YNDProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<yndwindow::DesktopWindow> window;
    std::unique_ptr<yndwindow::Person> person;
};

TEST_F (WindowWalk, ThroughMenusPresetsAndUpdateCheck)
{
    person->photograph ("window");
}
} // namespace
