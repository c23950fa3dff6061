// The window opened and closed many times while another thread plays audio
// through the processor: nothing leaks or is used after it is gone (under
// AddressSanitizer), nothing races (ThreadSanitizer), the audio thread never
// takes a lock or allocates (release build, counted), and popup answers or
// posted calls arriving after a close do nothing.
#include "EditorTestSupport.h"

#if YND_COUNT_REALTIME
#include "support/RealtimeHooks.h"
#endif

#include <atomic>
#include <thread>

using namespace editortest;

namespace
{
struct LifetimeTest : EditorFixture
{
};

TEST_F (LifetimeTest, OpenAndCloseTwoHundredTimesWhileAudioRuns)
{
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<size_t> locks { 0 }, allocations { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (64);
#if YND_COUNT_REALTIME
        yndtest::RealtimeWatch watch;
#endif
        int n = 0;
        while (! stop.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, 0.3f * (float) std::sin (0.01 * (i + 256 * n) + ch));
            midi.clear();
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, n % 128), 0);
            processor.processBlock (buffer, midi);
            blocks.fetch_add (1);
            ++n;
        }
#if YND_COUNT_REALTIME
        locks = watch.counts().locks;
        allocations = watch.counts().allocations;
#endif
    });

    // Host automation arrives on a thread of its own, through the parameters'
    // listeners (the window's among them while it is open).
    std::thread automation ([&] {
        for (int n = 0; ! stop.load(); ++n)
        {
            processor.apvts.getParameter ("space")->setValueNotifyingHost ((float) (n % 100) / 100.0f);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    std::vector<ShownMenu> lateMenus;
    for (int i = 0; i < 200; ++i)
    {
        auto& e = open();
        e.windowShowing = [] { return true; }; // the repaint timer really runs
        e.displayScale = [] { return 1.0; };
        e.updateTimerRate();

        // Things that outlive the window: a popup, a posted call, an armed learn target.
        e.showSettingsMenu();
        e.showMidiLearnMenu ("distance");
        if (i % 3 == 0)
            e.handleMidiLearnResult (1, "mix");
        juce::Component::SafePointer<TesselEditor> weak (&e);
        juce::MessageManager::callAsync ([weak] {
            if (auto* alive = weak.getComponent())
                alive->refreshControls();
        });
        if (i % 2 == 0)
            e.setSize (1200, 750); // a pending window-scale save
        if (i % 4 == 1)
        {
            e.notices.show(); // its children are released by a posted call
            e.notices.close();
        }

        e.timerCallback();
        runMessages (i % 10 == 0 ? 40 : 1);
        editor.reset();
        for (auto& m : menus)
            lateMenus.push_back (std::move (m));
        menus.clear();
    }
    runMessages (600);

    for (auto& m : lateMenus)
        m.callback (m.menu.getNumItems() > 6 ? 300 : 1);
    runMessages (50);

    stop = true;
    audio.join();
    automation.join();
    EXPECT_GT (blocks.load(), 200);
    EXPECT_EQ (processor.midiLearn.uiMode.load(), 0);
    EXPECT_FALSE ((bool) processor.midiLearn.onChange);
    EXPECT_FALSE (settings.file().exists()) << "every pending save died with its window";
#if YND_COUNT_REALTIME
    EXPECT_EQ (locks.load(), 0u) << "the audio thread never waits on the editor";
    EXPECT_EQ (allocations.load(), 0u);
#endif
}
} // namespace
