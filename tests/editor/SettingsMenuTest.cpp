// The SETTINGS popup: its items, the window sizes a display allows, the MIDI
// section, the notices item, the About box, and results after the window closed.
#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
// Both helpers go through the fixture's editor pointer, so a test has to call open() before it
// uses them.
struct SettingsMenuTest : EditorFixture
{
    // Builds the whole menu anew on each call, so the result reflects the window size and display
    // area of that moment. A missing submenu gives an empty list, which shows up as a failed size
    // comparison instead of a null pointer being read.
    std::vector<MenuItem> sizeItems()
    {
        const auto menu = editor->buildSettingsMenu();
        const auto* sizes = subMenuOf (menu, "Window size");
        return sizes != nullptr ? itemsOf (*sizes) : std::vector<MenuItem> {};
    }

    // Goes from menu choice to stored mapping without a device or a message loop. Result 1 for
    // "distance" starts learning, the controller 7 event on channel 1 is what gets learned, and
    // calling the timer callback by hand turns it into a mapping. The steps depend on this order.
    void mapDistanceToCc7()
    {
        editor->handleMidiLearnResult (1, "distance");
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 10), 0);
        processor.midiLearn.processMidi (midi);
        processor.midiLearn.timerCallback(); // the window assigns what was learned
    }
};

TEST_F (SettingsMenuTest, ItemsTopToBottom)
{
    auto& e = open();
    const auto items = itemsOf (e.buildSettingsMenu());
    // fromUTF8 is needed because juce::String takes a plain char literal as ASCII.
    const juce::String ellipsis = juce::String::fromUTF8 ("\xe2\x80\xa6");
    // The id and enabled columns are not compared for separators and headers, so their 0 and true
    // are fillers. In the other rows -1 stands for an entry without a result id of its own, and 0
    // for the entry that opens the submenu.
    struct Expected
    {
        juce::String text;
        int id;
        bool enabled, separator, header, subMenu;
    };
    const std::vector<Expected> expected = {
        { "Window size", 0, true, false, false, true },
        { {}, 0, true, true, false, false },
        { "MIDI", 0, true, false, true, false },
        { "Right-click a control to learn it", -1, false, false, false, false },
        { "Clear all MIDI mappings", 2, false, false, false, false },
        { {}, 0, true, true, false, false },
        { "Third-party notices" + ellipsis, -1, true, false, false, false }, // runs its own action
        { {}, 0, true, true, false, false },
        { "About Brenlow Yondering Effect" + ellipsis, 1, true, false, false, false },
        { "Version 1.0.0", -1, false, false, false, false },
    };
    // Fatal, because the loop indexes both lists with the same i.
    ASSERT_EQ (items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].text, expected[i].text) << i;
        EXPECT_EQ (items[i].separator, expected[i].separator) << i;
        EXPECT_EQ (items[i].header, expected[i].header) << i;
        EXPECT_EQ (items[i].hasSubMenu, expected[i].subMenu) << i;
        if (! expected[i].separator && ! expected[i].header)
        {
            EXPECT_EQ (items[i].id, expected[i].id) << i;
            EXPECT_EQ (items[i].enabled, expected[i].enabled) << i;
            EXPECT_FALSE (items[i].ticked) << i;
        }
    }
}

TEST_F (SettingsMenuTest, WindowSizesTickTheCurrentScale)
{
    auto& e = open();
    const std::vector<std::pair<int, const char*>> entries = {
        { 175, "75 %" }, { 200, "100 %" }, { 225, "125 %" }, { 250, "150 %" }, { 300, "200 %" }
    };
    for (const auto& [width, tickedId] :
         { std::pair { 960, 200 }, { 1200, 225 }, { 1201, 225 }, { 1210, 0 }, { 720, 175 }, { 1920, 300 } })
    {
        // The height stays at 750 for every width, so the tick is expected to follow the width.
        e.setSize (width, 750);
        const auto items = sizeItems();
        ASSERT_EQ (items.size(), entries.size());
        for (size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (items[i].id, entries[i].first);
            EXPECT_EQ (items[i].text, entries[i].second);
            EXPECT_EQ (items[i].ticked, items[i].id == tickedId) << width << " " << items[i].text;
            EXPECT_TRUE (items[i].enabled) << "no display known: every size offered";
        }
    }
}

// A size is offered when the window plus 32 pixels of height fits the display area. 150 % needs
// 900 + 32 = 932 of the 1040 available. 200 % needs 1200 + 32 = 1232 and is too tall, although its
// width of 1920 fits exactly.
TEST_F (SettingsMenuTest, WindowSizesNeedRoomOnTheDisplay)
{
    auto& e = open();
    userArea = juce::Rectangle<int> (0, 0, 1920, 1040);
    auto items = sizeItems();
    EXPECT_TRUE (findItem (items, "150 %")->enabled) << "needs 1440 x 932";
    EXPECT_FALSE (findItem (items, "200 %")->enabled) << "needs 1920 x 1232";
    EXPECT_TRUE (findItem (items, "75 %")->enabled);

    // The current size stays enabled even where it does not fit.
    userArea = juce::Rectangle<int> (0, 0, 1024, 700);
    // 125 % would need 1200 x 782 in an area of 1024 x 700, so it is enabled here because it is
    // the current size. 150 % does not fit either and is not current, so it is greyed.
    e.setSize (1200, 750);
    items = sizeItems();
    EXPECT_TRUE (findItem (items, "125 %")->enabled);
    EXPECT_TRUE (findItem (items, "125 %")->ticked);
    EXPECT_FALSE (findItem (items, "150 %")->enabled);
    EXPECT_TRUE (findItem (items, "100 %")->enabled) << "needs 960 x 632";
}

TEST_F (SettingsMenuTest, ChoosingASizeResizesTheWindow)
{
    auto& e = open();
    // 200 comes last on purpose: it leaves the window 960 wide, and the loop over the other ids
    // takes that width as proof that nothing moved.
    for (const auto& [id, w, h] : { std::tuple { 300, 1920, 1200 }, { 175, 720, 450 }, { 225, 1200, 750 },
                                   { 250, 1440, 900 }, { 200, 960, 600 } })
    {
        e.handleSettingsMenuResult (id);
        EXPECT_EQ (e.getWidth(), w) << id;
        EXPECT_EQ (e.getHeight(), h) << id;
        EXPECT_TRUE (e.saveSize.isTimerRunning()) << "stored like any resize";
    }
    // None of these ids belongs to a size. 0 is what a dismissed popup returns, and by the rule of
    // 100 plus the percentage, 100 would mean 0 % and 50 a negative size.
    for (const int id : { 0, -1, 3, 50, 100 })
    {
        e.handleSettingsMenuResult (id);
        EXPECT_EQ (e.getWidth(), 960) << id;
    }
    EXPECT_TRUE (alerts.empty());
}

// An item's enabled state is fixed when the menu is built, so the menu has to be built again once
// the mapping exists.
TEST_F (SettingsMenuTest, ClearAllIsGreyedWithoutMappingsAndClearsThem)
{
    auto& e = open();
    EXPECT_FALSE (findItem (itemsOf (e.buildSettingsMenu()), "Clear all MIDI mappings")->enabled);
    mapDistanceToCc7();
    ASSERT_EQ (processor.midiLearn.mappings.size(), 1u);
    EXPECT_TRUE (findItem (itemsOf (e.buildSettingsMenu()), "Clear all MIDI mappings")->enabled);
    e.handleSettingsMenuResult (2);
    EXPECT_TRUE (processor.midiLearn.mappings.empty());
}

TEST_F (SettingsMenuTest, NoticesItemShowsThePanelAndChangesNothingElse)
{
    auto& e = open();
    const auto menu = e.buildSettingsMenu();
    // Taken before the action runs, so the comparison below shows that opening the panel leaves
    // the undo state as it was.
    const auto before = processor.undoHistory.capture();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text.startsWith ("Third-party notices"))
        {
            ASSERT_TRUE ((bool) it.getItem().action);
            it.getItem().action();
        }
    EXPECT_TRUE (e.notices.isVisible());
    e.handleSettingsMenuResult (0); // what the popup returns for it
    EXPECT_TRUE (processor.undoHistory.capture() == before);
    EXPECT_EQ (e.getWidth(), 960);
    EXPECT_TRUE (alerts.empty());

    // The item of a closed window does nothing.
    e.notices.close();
    // From here on e refers to a destroyed editor, so the loop uses the menu object alone. The
    // action is still callable and has to find out by itself that its window is gone.
    editor.reset();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().action)
            it.getItem().action();
}

TEST_F (SettingsMenuTest, PopupOpensNextToTheSettingsKeyAtTheMenuScale)
{
    auto& e = open();
    // Brings the scale to 1200 / 960 = 1.25 first, so the item height expected below is that of an
    // enlarged menu.
    e.setSize (1200, 750);
    e.showSettingsMenu();
    ASSERT_EQ (menus.size(), 1u);
    const auto& options = menus[0].options;
    EXPECT_EQ (options.getTargetComponent(), &e);
    EXPECT_EQ (options.getStandardItemHeight(), 35);
    EXPECT_EQ (options.getTargetScreenArea(), e.settingsKey.getScreenBounds());
    EXPECT_EQ (menus[0].menu.getNumItems(), e.buildSettingsMenu().getNumItems());

    // Calling the recorded callback plays the user's choice: 300 is the 200 % entry, and 960 x 2 =
    // 1920.
    menus[0].callback (300);
    EXPECT_EQ (e.getWidth(), 1920);
}

// Two popups are recorded so that each callback can deliver a different late result after the
// editor is destroyed: 300 is a window size and 1 is the About item.
TEST_F (SettingsMenuTest, AResultAfterTheWindowClosedDoesNothing)
{
    open().showSettingsMenu();
    editor->showSettingsMenu();
    ASSERT_EQ (menus.size(), 2u);
    editor.reset();
    menus[0].callback (300);
    menus[1].callback (1);
    EXPECT_TRUE (alerts.empty());
}

// These are static functions, so no editor is opened. The message shows the address without its
// scheme, while makerWebsite() includes it.
TEST_F (SettingsMenuTest, AboutBoxTexts)
{
    EXPECT_EQ (TesselEditor::aboutTitle(), "Brenlow Yondering Effect");
    EXPECT_EQ (TesselEditor::aboutMessage(), "Version 1.0.0\nHalvern\nwww.halvern.example");
    EXPECT_EQ (TesselEditor::makerWebsite(), "https://www.halvern.example");
}
} // namespace
