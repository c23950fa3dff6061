// Clicks and keys: every handler makes one gesture and one undo step, the
// toolbar dispatches by key name, and the shortcuts undo and redo.
#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
// Counts the change gestures that start, per parameter index.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Listens to every parameter of the processor, which must outlive this object because the
    // destructor goes through the same list again.
    explicit GestureCounter (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    // Without the removal the parameters would keep a pointer to a dead listener and call it on
    // their next change.
    ~GestureCounter() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }
    void parameterValueChanged (int, float) override {}
    // The end of a gesture arrives with starting false and adds nothing, so a begin and end pair
    // counts once, in one total for all parameters.
    void parameterGestureChanged (int, bool starting) override { starts += starting ? 1 : 0; }

    juce::AudioProcessor& processor;
    int starts = 0;
};

struct HandlersTest : EditorFixture
{
    // Tests compare this with an earlier reading or with a fresh editor's 0, so one user action
    // should raise it by exactly 1.
    size_t undoSteps() const { return processor.undoHistory.undoStack.size(); }
};

TEST_F (HandlersTest, TypeClampsItsIndexInOneGestureAndOneUndoStep)
{
    auto& e = open();
    // Index 5 is above the range and becomes 2, -1 is below it and becomes 0, and 1 passes
    // unchanged. In this order each call really changes the type, so each one has something to
    // undo.
    for (const auto& [index, expected] : { std::pair { 5, 2 }, { -1, 0 }, { 1, 1 } })
    {
        // A new counter for each pass starts again at 0, so the expected count stays 1.
        GestureCounter gestures (processor);
        const auto steps = undoSteps();
        e.handleTypeChange (index);
        EXPECT_EQ (processor.getEngineParameters().type, expected) << index;
        EXPECT_EQ (gestures.starts, 1);
        EXPECT_EQ (undoSteps(), steps + 1);
        // No timer tick runs in between, so the handler itself has to bring the selector up to
        // date.
        EXPECT_EQ (e.typeKeys->selected, expected) << "the refresh mirrors it";
    }
}

TEST_F (HandlersTest, ClickingTypeSegmentSelectsItThroughTheHandler)
{
    auto& e = open();
    auto& type = *e.typeKeys;
    // The selector is 300 wide and 32 high with three segments, so x = 150 and y = 16 is the
    // middle of the second one, index 1.
    const juce::Point<float> hall { 150.0f, 16.0f };
    type.mouseDown (mouseEvent (type, hall, juce::ModifierKeys::leftButtonModifier));
    type.mouseUp (mouseEvent (type, hall, juce::ModifierKeys()));
    EXPECT_EQ (processor.getEngineParameters().type, 1);
    EXPECT_EQ (undoSteps(), 1u);
}

TEST_F (HandlersTest, LevelLockAndFollowClicksSwitchTheParameterNotTheKey)
{
    auto& e = open();
    ASSERT_TRUE (processor.getEngineParameters().levelLock);
    ASSERT_TRUE (e.levelLockKey->getToggleState());
    // The key must not flip itself on a click. Its state comes from the parameter alone, so undo
    // or host automation cannot leave the two disagreeing.
    EXPECT_FALSE (e.levelLockKey->getClickingTogglesState());

    GestureCounter gestures (processor);
    click (*e.levelLockKey);
    EXPECT_FALSE (processor.getEngineParameters().levelLock);
    // Read back through the parameter's own range as well, so the host's view and the engine's
    // view of the switch are both checked.
    EXPECT_EQ (param ("levelLock").convertFrom0to1 (param ("levelLock").getValue()), 0.0f);
    EXPECT_FALSE (e.levelLockKey->getToggleState()) << "set from the parameter by the refresh";
    EXPECT_EQ (gestures.starts, 1);
    EXPECT_EQ (undoSteps(), 1u);

    click (*e.followKey);
    EXPECT_TRUE (processor.getEngineParameters().follow);
    EXPECT_TRUE (e.followKey->getToggleState());
    EXPECT_EQ (gestures.starts, 2);
    EXPECT_EQ (undoSteps(), 2u);

    // A second click has to return to on, which shows that the handler inverts the current value
    // and does not write a fixed one.
    click (*e.levelLockKey);
    EXPECT_TRUE (processor.getEngineParameters().levelLock);
}

TEST_F (HandlersTest, EngageSwitchesBypassInOneGesture)
{
    auto& e = open();
    GestureCounter gestures (processor);
    // The lamp is the inverse of the parameter: lit means bypass is off.
    EXPECT_TRUE (e.engageKey.lit);
    click (e.engageKey);
    EXPECT_TRUE (processor.getEngineParameters().bypass);
    EXPECT_FALSE (e.engageKey.lit);
    EXPECT_EQ (gestures.starts, 1);
    EXPECT_EQ (undoSteps(), 1u);
    e.handleEngageClick();
    EXPECT_FALSE (processor.getEngineParameters().bypass);
    EXPECT_TRUE (e.engageKey.lit);
}

TEST_F (HandlersTest, RightPressesNeverChangeAControl)
{
    auto& e = open();
    // The whole captured state is compared, so a change to a parameter other than the pressed
    // control's own would show up too.
    const auto before = processor.undoHistory.capture();
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             e.levelLockKey.get(), e.followKey.get(), &e.engageKey, e.typeKeys.get(), e.distanceKnob.get() })
        rightClick (*c);
    EXPECT_TRUE (processor.undoHistory.capture() == before);
    // A change that was made and taken back would leave equal states but still add steps, so the
    // stack is checked as well.
    EXPECT_EQ (undoSteps(), 0u);
}

TEST_F (HandlersTest, ToolbarKeysDispatchByName)
{
    auto& e = open();
    click (e.bKey);
    EXPECT_EQ (processor.compareSlot, 1);
    EXPECT_FALSE (e.aKey.lit);
    EXPECT_TRUE (e.bKey.lit);
    click (e.aKey);
    EXPECT_EQ (processor.compareSlot, 0);
    EXPECT_TRUE (e.aKey.lit);
    EXPECT_FALSE (e.bKey.lit);

    // Changed while slot A is active. B can show 0.9 after the switch only if the copy key wrote
    // it there.
    param ("distance").setValueNotifyingHost (0.9f);
    click (e.copyKey);
    e.handleToolbarKey ("B");
    EXPECT_NEAR (param ("distance").getValue(), 0.9f, 1e-6) << "A>B copied A into B";
    e.handleToolbarKey ("A");

    click (e.helpKey);
    ASSERT_EQ (openedPages.size(), 1u);
    EXPECT_EQ (openedPages[0], "https://www.halvern.example/brenlow-yondering-effect-manual");

    click (e.settingsKey);
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus[0].options.getTargetComponent(), &e);

    // Not yet filled: the preset keys do nothing visible.
    for (auto* key : { &e.menuKey, &e.saveKey, &e.previousKey, &e.nextKey })
        click (*key);
    click (e.presetField);
}

TEST_F (HandlersTest, UndoAndRedoKeysAndAnUnknownNameStillRefreshes)
{
    auto& e = open();
    EXPECT_FALSE (e.undoKey.isEnabled());
    EXPECT_FALSE (e.redoKey.isEnabled());
    e.handleTypeChange (2);
    EXPECT_TRUE (e.undoKey.isEnabled());
    click (e.undoKey);
    EXPECT_EQ (processor.getEngineParameters().type, 0);
    EXPECT_TRUE (e.redoKey.isEnabled());
    click (e.redoKey);
    EXPECT_EQ (processor.getEngineParameters().type, 2);
    EXPECT_EQ (e.typeKeys->selected, 2);

    // Goes straight to the processor, past the editor, so the A and B keys still show the old slot
    // until something refreshes them.
    processor.selectCompareSlot (1);
    EXPECT_TRUE (e.aKey.lit) << "not refreshed yet";
    // A name that matches no key takes no action but still reaches the refresh at the end, which
    // is what updates the two lamps.
    e.handleToolbarKey ("No such key");
    EXPECT_FALSE (e.aKey.lit);
    EXPECT_TRUE (e.bKey.lit);
}

TEST_F (HandlersTest, ShortcutsUndoAndRedo)
{
    auto& e = open();
    struct Case
    {
        juce::KeyPress key;
        const char* what;
        bool handled;
        int typeAfter; // starting from type 2 with one undo step, after an undo for the redo cases
        bool undoFirst;
    };
    // Both letter cases are listed because the key code can arrive as either. The last three rows
    // make sure that plain letters and other Ctrl keys are left alone.
    const std::vector<Case> cases = {
        { ctrl ('Z'), "Ctrl+Z", true, 0, false },
        { ctrl ('z'), "Ctrl+z", true, 0, false },
        { ctrl ('Z', true), "Ctrl+Shift+Z", true, 2, true },
        { ctrl ('Y'), "Ctrl+Y", true, 2, true },
        { ctrl ('y'), "Ctrl+y", true, 2, true },
        { ctrl ('Y', true), "Ctrl+Shift+Y", true, 2, true },
        { juce::KeyPress ('Z'), "Z", false, 2, false },
        { juce::KeyPress ('Y'), "Y", false, 2, false },
        { ctrl ('X'), "Ctrl+X", false, 2, false },
    };
    for (const auto& c : cases)
    {
        // The cases share one editor, so each starts with empty stacks. Type is set to 0, that
        // step is dropped, and the change to 2 then leaves exactly one step to undo.
        processor.undoHistory.undoStack.clear();
        processor.undoHistory.redoStack.clear();
        e.handleTypeChange (0);
        processor.undoHistory.undoStack.clear();
        e.handleTypeChange (2);
        // For the redo cases the type is back at 0 here, so ending at 2 proves that the shortcut
        // did the redo.
        if (c.undoFirst)
            processor.undoHistory.undo();
        // The return value matters as much as the effect: false lets the key travel on to the
        // host.
        EXPECT_EQ (e.keyPressed (c.key), c.handled) << c.what;
        EXPECT_EQ (processor.getEngineParameters().type, c.typeAfter) << c.what;
        EXPECT_EQ (e.typeKeys->selected, c.typeAfter) << c.what << ": refreshed";
    }
}

TEST_F (HandlersTest, EscapeDisarmsLearningOnlyWhenATargetIsArmed)
{
    auto& e = open();
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    EXPECT_FALSE (e.keyPressed (escape)) << "the host gets it";

    // Result 1 arms the named parameter, which uiMode reports as 1.
    e.handleMidiLearnResult (1, "distance");
    ASSERT_EQ (processor.midiLearn.uiMode.load(), 1);
    // Captured after arming, so the comparison below covers only what Escape does.
    const auto before = processor.undoHistory.capture();
    EXPECT_TRUE (e.keyPressed (escape));
    EXPECT_TRUE (e.learnTarget.isEmpty());
    EXPECT_EQ (processor.midiLearn.uiMode.load(), 0);
    EXPECT_TRUE (processor.undoHistory.capture() == before) << "no parameter changes";
    // With the target gone, the next Escape is passed on again, as it was before arming.
    EXPECT_FALSE (e.keyPressed (escape));
}

TEST_F (HandlersTest, ParameterChangesFromAnyThreadOnlySetTheFlag)
{
    auto& e = open();
    // Cleared first, so that only the change made by the thread below can set it.
    e.parametersChanged = false;
    std::thread automation ([this] { param ("space").setValueNotifyingHost (0.8f); });
    // Joined before the flag is read, so the result does not depend on timing.
    automation.join();
    EXPECT_TRUE (e.parametersChanged.load());
    // The next tick, on the thread that owns the window, picks up the change and clears the flag.
    e.timerCallback();
    EXPECT_FALSE (e.parametersChanged.load());
}
} // namespace
