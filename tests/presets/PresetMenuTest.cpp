// The MENU popup, the preset field's popup and the previous and next keys, as
// a user meets them: clicks on the window's keys, the popup's items, a choice.

#include "PresetTestSupport.h"

#include "processor/FactoryPresets.h"

using namespace presettest;

namespace
{
// One line per entry as outline writes it: the id and name, [x] for a tick, > for a submenu with
// its items indented, and --- for a separator. An id is the program index plus one, so 5 Far Shout
// is program 4, and 0 stays free for a dismissed menu. The numbers jump because the categories set
// the order.
const juce::StringArray factorySection {
    "1 Behind The Lead [x]",
    "---",
    "> Vocal",
    "  2 Louder Is Farther",
    "  6 Back Of The Room",
    "  7 Off-Mic Ad Lib",
    "> Drums",
    "  3 Stairwell Drums",
    "  10 Far Room Kit",
    "> Video",
    "  4 Across The Street",
    "  5 Far Shout",
    "  11 Down The Hall",
    "  12 Open Field",
    "  13 Courtyard",
    "> Mix",
    "  8 Middle Row",
    "  9 Back Row",
    "> Live",
    "  14 Back Of The Stage",
    "---",
};

// Shown when there is no file to list. The id -1 lies outside the ranges of factory presets, user
// presets and commands.
const juce::StringArray emptyUserSection { "> User", "  -1 No saved presets yet (disabled)" };

juce::StringArray commandSection()
{
    // A juce::String built from a plain literal expects ASCII, so these bytes have to go through
    // fromUTF8.
    const auto dots = juce::String::fromUTF8 ("\xe2\x80\xa6");
    // The ids start above 20000, the last id a user preset can have, so one number is enough to
    // tell what was chosen.
    return { "---",
             "20001 Reset to default",
             "20002 Save preset" + dots,
             "20003 Load preset" + dots,
             "20004 Open presets folder",
             "---",
             "20005 Check for updates" + dots };
}

juce::StringArray joined (std::initializer_list<juce::StringArray> parts)
{
    juce::StringArray all;
    for (const auto& part : parts)
        all.addArray (part);
    return all;
}

// The lines of the User submenu, without its title.
juce::StringArray userItems (const juce::PopupMenu& menu)
{
    auto lines = outline (menu);
    const int start = lines.indexOf ("> User");
    juce::StringArray items;
    // Only submenu items are indented, so the first line without leading spaces marks the end of
    // the submenu.
    for (int i = start + 1; i < lines.size() && lines[i].startsWith ("  "); ++i)
        items.add (lines[i].trim());
    return items;
}

using PresetMenu = EditorFixture;
} // namespace

TEST_F (PresetMenu, MenuKeyShowsFactoryCategoriesUserPresetsAndCommands)
{
    auto& shown = openMenuFrom (editor->menuKey);
    EXPECT_EQ (outline (shown.menu), joined ({ factorySection, emptyUserSection, commandSection() }));
    EXPECT_EQ (shown.options.getTargetComponent(), editor.get());
    EXPECT_EQ (shown.options.getTargetScreenArea(), editor->menuKey.getScreenBounds());
    // Counts popups still waiting for an answer. It returns to 0 once the done callback has run,
    // which other tests check.
    EXPECT_EQ (editor->menusOpen, 1);
}

TEST_F (PresetMenu, PresetFieldShowsThePresetsWithoutTheCommands)
{
    auto& shown = openMenuFrom (editor->presetField);
    EXPECT_EQ (outline (shown.menu), joined ({ factorySection, emptyUserSection }));
    EXPECT_EQ (shown.options.getTargetScreenArea(), editor->presetField.getScreenBounds());
    // Looks at the ids as well as the outline: anything above 20000 would be a command.
    for (const int id : itemIds (shown.menu))
        EXPECT_FALSE (id > 20000) << id;
}

TEST_F (PresetMenu, UserSubmenuListsPresetFilesInNaturalOrder)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        juce::StringArray items;
    };
    // The first three cases must all give the placeholder: a folder that is absent, one that is
    // empty, and one with nothing in it that counts as a preset.
    const std::vector<Case> cases = {
        { "no folder", [] {}, { "-1 No saved presets yet (disabled)" } },
        { "empty folder", [] { ynd::ensurePresetsFolder(); }, { "-1 No saved presets yet (disabled)" } },
        { "only other files and folders",
          [] {
              ynd::ensurePresetsFolder().getChildFile ("notes.txt").replaceWithText ("x");
              // Creating the file also creates Old. A preset inside a subfolder must not be
              // listed.
              ynd::ensurePresetsFolder().getChildFile ("Old").getChildFile ("Deep.yonderingpreset").create();
              // A folder whose name ends in the preset extension must not be taken for a file.
              ynd::ensurePresetsFolder().getChildFile ("Folder.yonderingpreset").createDirectory();
          },
          { "-1 No saved presets yet (disabled)" } },
        { "digits compare by value, case ignored",
          [] {
              // Plain text order would put Take 10 before take 2, and a case-sensitive one would
              // put take 2 last. Natural order gives 1, 2, 10.
              for (const auto* n : { "Take 10", "take 2", "Take 1" })
                  writePreset (n, "x");
          },
          { "10000 Take 1", "10001 take 2", "10002 Take 10" } },
        { "any letter case of the extension",
          [] { ynd::ensurePresetsFolder().getChildFile ("Loud.YONDERINGPRESET").replaceWithText ("x"); },
          { "10000 Loud" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Removes what the last case left, so every case builds its folder from nothing.
        presetsFolder().deleteRecursively();
        c.arrange();
        auto& shown = openMenuFrom (editor->menuKey);
        EXPECT_EQ (userItems (shown.menu), c.items);
        // The placeholder is a menu line but no file, so the list behind the menu must be empty in
        // those cases.
        EXPECT_EQ (editor->userPresetFiles.size(), c.items[0].startsWith ("-1") ? 0 : c.items.size());
    }
}

TEST_F (PresetMenu, TicksTheCurrentFactoryOrUserPresetOnly)
{
    for (const auto* n : { "Take 1", "take 2", "Take 10" })
        writePreset (n, "x");
    struct Case
    {
        int program;
        juce::String user;
        juce::StringArray ticked;
    };
    // Program 12 has item id 13. The file take 2 is second in natural order, so its id is 10000 +
    // 1.
    const std::vector<Case> cases = {
        { 0, {}, { "1 Behind The Lead [x]" } },
        { 12, {}, { "13 Courtyard [x]" } },
        { 12, "take 2", { "10001 take 2 [x]" } }, // a user preset ticks no factory item
        { 12, "Take 2", {} },                     // the name must match exactly, case included
    };
    for (const auto& c : cases)
    {
        processor.setCurrentProgram (c.program);
        processor.userPresetName = c.user;
        juce::StringArray ticked;
        for (const auto& line : outline (openMenuFrom (editor->menuKey).menu))
            if (line.endsWith ("[x]"))
                ticked.add (line.trim());
        EXPECT_EQ (ticked, c.ticked) << c.program << " " << c.user;
    }
}

TEST_F (PresetMenu, ChoosingAFactoryItemSelectsThatPresetsOwnIndex)
{
    const auto& presets = ynd::getFactoryPresets();
    auto& first = openMenuFrom (editor->presetField);
    const auto ids = itemIds (first.menu);
    // This menu was opened only to collect the ids. Answering 0 dismisses it, so the count of open
    // menus can come back to 0 at the end.
    first.done (0);
    for (const int id : ids)
    {
        // Ids below 1, such as the placeholder's -1, choose no preset.
        if (id < 1)
            continue;
        openMenuFrom (editor->presetField).done (id);
        // Item ids start at 1 and program indices at 0. Since the menu goes by category, a choice
        // resolved by its position in the menu would fail here.
        EXPECT_EQ (processor.getCurrentProgram(), id - 1);
        EXPECT_EQ (editor->presetField.name, presets[(size_t) id - 1].name);
        EXPECT_EQ (editor->presetField.tag, "FACTORY");
    }
    EXPECT_EQ (editor->menusOpen, 0);
}

TEST_F (PresetMenu, DismissingChangesNothingAndDoesNotRefresh)
{
    processor.setCurrentProgram (4);
    editor->refreshControls();
    const auto before = values (processor);
    const auto undoSteps = processor.undoHistory.undoStack.size();

    // 0 is what a dismissed menu reports and -1 is the disabled placeholder's id.
    for (const int id : { 0, -1 })
    {
        // The first pass leaves a name behind. It is cleared so that the refresh on the click
        // shows the factory preset again.
        processor.userPresetName.clear();
        auto& shown = openMenuFrom (editor->menuKey); // the click itself refreshes
        // Changed behind the window's back: only a refresh would show it.
        processor.userPresetName = "Not shown yet";
        shown.done (id);
        EXPECT_EQ (editor->presetField.name, "Video / Far Shout");
        EXPECT_EQ (editor->presetField.tag, "FACTORY");
    }
    EXPECT_EQ (processor.getCurrentProgram(), 4);
    EXPECT_EQ (values (processor), before);
    EXPECT_EQ (processor.undoHistory.undoStack.size(), undoSteps);
    EXPECT_TRUE (dialogs.empty());
    EXPECT_EQ (editor->menusOpen, 0);

    // Any choice refreshes, even one that does nothing else.
    editor->handlePresetMenuResult (25000);
    // The id 25000 belongs to no item, so the name left by the last pass can only appear through
    // the refresh.
    EXPECT_EQ (editor->presetField.name, "Not shown yet");
}

TEST_F (PresetMenu, PreviousAndNextStepThroughTheDisplayOrderAndWrapAround)
{
    // Program indices in the order the menu shows them, starting 0, 1, 5, 6, 2, which is not
    // numeric order.
    const auto& order = ynd::getFactoryPresetOrder();
    struct Case
    {
        const char* name;
        int program;
        juce::String user;
        juce::Component* key;
        int expected;
    };
    // A user preset has no place in the order, so next enters at the front and previous at the
    // back. An unknown program such as 99 counts as position 0: next gives order[1], and previous
    // wraps to the last.
    const std::vector<Case> cases = {
        { "next from the first", order.front(), {}, &editor->nextKey, order[1] },
        { "previous from the first wraps to the last", order.front(), {}, &editor->previousKey, order.back() },
        { "next from the last wraps to the first", order.back(), {}, &editor->nextKey, order.front() },
        { "previous in the middle", 5, {}, &editor->previousKey, 1 },
        { "next across categories", 6, {}, &editor->nextKey, 2 },
        { "previous from a user preset goes to the last", 6, "Mine", &editor->previousKey, order.back() },
        { "next from a user preset goes to the first", 6, "Mine", &editor->nextKey, order.front() },
        { "next from outside the order steps from position 0", 99, {}, &editor->nextKey, order[1] },
        { "previous from outside the order", 99, {}, &editor->previousKey, order.back() },
    };
    for (const auto& c : cases)
    {
        processor.currentProgram = c.program; // as a restored state may leave it
        processor.userPresetName = c.user;
        click (*c.key);
        EXPECT_EQ (processor.getCurrentProgram(), c.expected) << c.name;
        // Stepping always lands on a factory preset, so the name of a user preset must not survive
        // it.
        EXPECT_TRUE (processor.userPresetName.isEmpty()) << c.name;
        EXPECT_EQ (editor->presetField.name, processor.getProgramName (c.expected)) << c.name;
    }

    // Fourteen steps forward visit the display order once and come back.
    processor.setCurrentProgram (order.front());
    std::vector<int> visited;
    for (size_t i = 0; i < order.size(); ++i)
    {
        click (editor->nextKey);
        visited.push_back (processor.getCurrentProgram());
    }
    // The display order moved round by one: it starts at the second preset and ends with the
    // first, where the steps began.
    std::vector<int> expected (order.begin() + 1, order.end());
    expected.push_back (order.front());
    EXPECT_EQ (visited, expected);
}

TEST_F (PresetMenu, UserItemLoadsTheFileOfTheMenuThatWasShown)
{
    processor.setCurrentProgram (3);
    ASSERT_TRUE (ynd::savePresetFile (processor, presetsFolder().getChildFile ("B.yonderingpreset")).ok);
    processor.setCurrentProgram (11);
    ASSERT_TRUE (ynd::savePresetFile (processor, presetsFolder().getChildFile ("C.yonderingpreset")).ok);
    // Moves away from both saved programs, so loading either file is visible in the program
    // number.
    processor.setCurrentProgram (0);

    auto& shown = openMenuFrom (editor->menuKey);
    ASSERT_EQ (userItems (shown.menu), (juce::StringArray { "10000 B", "10001 C" }));
    writePreset ("A", "x"); // the folder changes while the menu is open
    // A fresh listing would be A, B, C and would make 10001 mean B. The id has to be resolved
    // against the list the user saw, where it is C.
    shown.done (10001);

    EXPECT_EQ (processor.userPresetName, "C");
    EXPECT_EQ (processor.getCurrentProgram(), 11);
    EXPECT_EQ (editor->presetField.name, "C");
    EXPECT_EQ (editor->presetField.tag, "USER");

    // An id past the list of the last menu loads nothing.
    editor->handlePresetMenuResult (10002);
    // That list held two files with ids 10000 and 10001, so 10002 is the first id past its end.
    EXPECT_EQ (processor.userPresetName, "C");
}

TEST_F (PresetMenu, CommandsResetOpenTheFolderAndCheckForUpdates)
{
    processor.userPresetName = "Mine";
    drag (*processor.apvts.getParameter ("distance"), 0.9f);
    choose (20001);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.userPresetName.isEmpty());
    EXPECT_FLOAT_EQ (processor.apvts.getParameter ("distance")->getValue(), 0.35f);
    EXPECT_EQ (editor->presetField.name, "Behind The Lead");

    // The folder must not exist yet, or the check below would not show that the command creates
    // it.
    ASSERT_FALSE (presetsFolder().exists());
    choose (20004);
    ASSERT_EQ (openedFolders.size(), 1u);
    EXPECT_EQ (openedFolders[0], presetsFolder());
    EXPECT_TRUE (presetsFolder().isDirectory());

    // The check goes to a local port that refuses, never to the real server.
    editor->updateChecker.service.manifestUrl = "http://127.0.0.1:9/updates/manifest.json";
    // The address above is plain HTTP on the local machine, which this setting permits.
    editor->updateChecker.service.allowLocalHttp = true;
    choose (20005);
    EXPECT_EQ (editor->updateChecker.state, halvern::update::UpdateChecker::checking);
    // Ends the check here, so the job is not left running when the test finishes.
    editor->updateChecker.stopJob();
}

TEST_F (PresetMenu, ResultAfterTheWindowClosedIsDropped)
{
    // A copy of the callback, because it is called after the window that made it has been
    // destroyed.
    auto done = openMenuFrom (editor->menuKey).done;
    editor.reset();
    // Id 3 would choose program 2 if the callback still acted, so program 0 shows that the result
    // was dropped.
    done (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
}

TEST_F (PresetMenu, MoreFilesThanItemIdsListOnlyThoseWithIds)
{
    // User items run from 10000 to 20000; a further file would take a command's id.
    auto folder = ynd::ensurePresetsFolder();
    // Makes P0 to P10001, one file more than the 10001 ids from 10000 to 20000, both ends
    // included.
    for (int i = 0; i < 10002; ++i)
        ASSERT_TRUE (folder.getChildFile ("P" + juce::String (i) + ".yonderingpreset").create());
    const auto ids = itemIds (openMenuFrom (editor->menuKey).menu);
    EXPECT_EQ (editor->userPresetFiles.size(), 10001);
    EXPECT_EQ (std::count_if (ids.begin(), ids.end(), [] (int id) { return id >= 10000 && id <= 20000; }), 10001);
    // In natural order P10001 comes last, so it is the file left out and P10000 gets the final id.
    EXPECT_EQ (editor->userPresetFiles.getLast().getFileName(), "P10000.yonderingpreset");
    // Exactly one of each: a user item that ran past 20000 would appear here as a second 20001.
    for (const int command : { 20001, 20002, 20003, 20004, 20005 })
        EXPECT_EQ (std::count (ids.begin(), ids.end(), command), 1) << command;
}

namespace
{
// What the host is told: program changes reported through the processor.
struct HostDisplay : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
    {
        // Listeners also hear of changes other than the program, and those are not counted.
        if (details.programChanged)
            programsTold.push_back (p->getCurrentProgram());
    }
    std::vector<int> programsTold;
};
} // namespace

TEST_F (PresetMenu, TheHostIsToldOfEveryProgramTheWindowChooses)
{
    processor.setCurrentProgram (9);
    ASSERT_TRUE (ynd::savePresetFile (processor, presetsFolder().getChildFile ("Nine.yonderingpreset")).ok);
    processor.setCurrentProgram (0);
    editor->refreshControls();

    // Registered after the setup above, whose program changes are therefore not recorded.
    HostDisplay host;
    processor.addListener (&host);
    struct Step
    {
        const char* what;
        std::function<void()> action;
        std::vector<int> told; // programs the host hears of after this step
    };
    // Each step starts from the state the one before it left, so their order matters. Item 5 is
    // program 4, at position 7 of the display order, so the next key reaches position 8. Choosing
    // the same item again reports nothing, and neither does a program the host set itself, even
    // after the editor's timer callback.
    const std::vector<Step> steps = {
        { "a factory item", [&] { choose (5); }, { 4 } },
        { "the same item again", [&] { choose (5); }, {} },
        { "the next key", [&] { click (editor->nextKey); }, { ynd::getFactoryPresetOrder()[8] } },
        { "the previous key", [&] { click (editor->previousKey); }, { 4 } },
        { "undo", [&] { click (editor->undoKey); }, { ynd::getFactoryPresetOrder()[8] } },
        { "Ctrl+Z", [&] { editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)); }, { 4 } },
        { "reset to default", [&] { choose (20001); }, { 0 } },
        { "a user preset saved on program 9", [&] { openMenuFrom (editor->menuKey).done (10000); }, { 9 } },
        { "reset, then the same file through the load dialog",
          [&] {
              // The reset comes first so that the load really changes the program: the host hears
              // 0 and then 9.
              choose (20001);
              choose (20003);
              dialogs.back().done (presetsFolder().getChildFile ("Nine.yonderingpreset"));
          },
          { 0, 9 } },
        { "a program the host sets", [&] { processor.setCurrentProgram (11); editor->timerCallback(); }, {} },
        { "A and B on one program", [&] { click (editor->bKey); click (editor->aKey); }, {} },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        host.programsTold.clear();
        step.action();
        EXPECT_EQ (host.programsTold, step.told);
    }
    // The listener is a local object while the processor belongs to the fixture, so it must be
    // removed before it goes out of scope.
    processor.removeListener (&host);
}
