// The User submenu with hundreds or thousands of preset files, on a real X
// display with a real pointer: MENU is clicked, the pointer rests on "User",
// and the screen must show the names, with the submenu on the screen. For some
// cases the person then brings the last name into view (the wheel, or resting
// on the scroll arrow) and clicks it, and the last file in name order loads.
//
// A case names the screen it needs; ctest runs each screen's cases on an X
// server of that size (see CMakeLists.txt).
#include "WalkTestSupport.h"

#include "editor/TesselEditor.h"
#include "processor/PresetFiles.h"
#include "processor/YNDProcessor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
using yndwindow::pump;
using yndwindow::pumpUntil;

const juce::Point<float> menuKey { 254, 20 };

// The height of the bands at the top and bottom of a scrolling menu where the
// library draws its scroll arrows over the items.
constexpr int scrollZone = 24;

// How the person reaches the last name: not at all (the drawing is checked
// only), by clicking it where it already shows, or after scrolling to it.
enum class Pick
{
    none,
    inView,
    restOnArrow,
    wheel
};

struct Case
{
    int screenWidth, screenHeight;
    float scale;
    int files;
    Pick pick;
    const char* contactSheet; // a picture for a person, or null
};

// Every screen, scale and count is drawn at least once. The full path to the
// last name runs on a few, one for each way of getting there. Scrolling costs
// the library a round trip to the X server for every item on every step, about
// half a second a step with 2000 items, so only the shortest way to the end of
// 2000 names is walked.
const Case cases[] = {
    { 2000, 1300, 0.75f, 50, Pick::none, nullptr },
    { 2000, 1300, 0.75f, 350, Pick::none, nullptr },
    { 2000, 1300, 0.75f, 500, Pick::none, nullptr },
    { 2000, 1300, 0.75f, 2000, Pick::wheel, nullptr },
    { 2000, 1300, 1.0f, 500, Pick::restOnArrow, "long-menu-500-files-100-percent-2000x1300" },
    { 2000, 1300, 1.5f, 50, Pick::none, nullptr },
    { 2000, 1300, 1.5f, 350, Pick::restOnArrow, nullptr },
    { 2000, 1300, 1.5f, 500, Pick::none, nullptr },
    { 2000, 1300, 1.5f, 2000, Pick::none, nullptr },
    { 1280, 800, 0.75f, 50, Pick::inView, nullptr },
    { 1280, 800, 0.75f, 350, Pick::none, nullptr },
    { 1280, 800, 0.75f, 500, Pick::none, nullptr },
    { 1280, 800, 0.75f, 2000, Pick::none, nullptr },
    { 1280, 800, 1.5f, 50, Pick::none, nullptr },
    { 1280, 800, 1.5f, 350, Pick::none, nullptr },
    { 1280, 800, 1.5f, 500, Pick::wheel, nullptr },
    { 1280, 800, 1.5f, 2000, Pick::none, "long-menu-2000-files-150-percent-1280x800" },
};

void PrintTo (const Case& c, std::ostream* out)
{
    *out << c.files << " files at " << c.scale << " on " << c.screenWidth << " x " << c.screenHeight;
}

std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    const auto& c = info.param;
    return std::to_string (c.screenWidth) + "x" + std::to_string (c.screenHeight) + "_scale"
           + std::to_string (juce::roundToInt (c.scale * 100)) + "_files" + std::to_string (c.files);
}

juce::String presetName (int number) { return "Take " + juce::String (number); }

// "Take 1" to "Take n" in the presets folder, all loadable. In plain text order
// "Take 99" would come last; in the menu's natural order "Take n" does, and
// only that one has the distance at 0.8.
void writePresetFiles (int count)
{
    YNDProcessor author;
    const auto folder = ynd::ensurePresetsFolder();
    const auto first = folder.getChildFile (presetName (1) + ".yonderingpreset");
    ASSERT_TRUE (ynd::savePresetFile (author, first).ok);
    for (int i = 2; i < count; ++i)
        ASSERT_TRUE (first.copyFileTo (folder.getChildFile (presetName (i) + ".yonderingpreset")));
    author.apvts.getParameter ("distance")->setValueNotifyingHost (0.8f);
    ASSERT_TRUE (ynd::savePresetFile (author, folder.getChildFile (presetName (count) + ".yonderingpreset")).ok);
}

// Light pixels: the item text (palette 4) on the menu's near-black background.
int lightPixels (const juce::Image& shot, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (shot.getPixelAt (x, y).getPerceivedBrightness() > 0.5f)
                ++count;
    return count;
}

// Whether the screen shows the item as the item itself paints, on the menu's
// background: its own name, where the menu has put it.
bool showsItself (const juce::Image& shot, juce::Component& item)
{
    const auto area = item.getBounds().reduced (2); // clear of the window's outline
    juce::Image expected (juce::Image::RGB, item.getWidth(), item.getHeight(), true);
    {
        juce::Graphics g (expected);
        g.fillAll (item.findColour (juce::PopupMenu::backgroundColourId));
        g.drawImageAt (item.createComponentSnapshot (item.getLocalBounds()), 0, 0);
    }
    int differing = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto a = shot.getPixelAt (x, y), b = expected.getPixelAt (x - item.getX(), y - item.getY());
            if (std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                    + std::abs (a.getBlue() - b.getBlue())
                > 60)
                ++differing;
        }
    return differing * 50 < area.getWidth() * area.getHeight();
}

// The part of a menu window where items are not under a scroll arrow: the top
// band holds an arrow while items lie above it, the bottom band while items lie
// below it.
juce::Rectangle<int> clearOfArrows (juce::Component& menu)
{
    bool above = false, below = false;
    for (auto* item : menu.getChildren())
    {
        above = above || item->getY() < 0;
        below = below || item->getBottom() > menu.getHeight();
    }
    auto area = menu.getLocalBounds();
    if (above)
        area.removeFromTop (scrollZone);
    if (below)
        area.removeFromBottom (scrollZone);
    return area;
}

juce::String nameOf (juce::Component& item)
{
    auto* handler = item.getAccessibilityHandler();
    return handler != nullptr ? handler->getTitle() : juce::String();
}

// What the screen shows of an open menu window's items.
struct MenuOnScreen
{
    juce::StringArray inView;   // names of the items clear of the scroll arrows
    juce::StringArray blank;    // those of them whose area shows no text
    juce::StringArray faithful; // those the screen shows as they paint themselves
};

MenuOnScreen look (juce::Component& menu, const juce::String& mustShow)
{
    MenuOnScreen result;
    const auto shot = yndwindow::screenshot (menu.getScreenBounds());
    const auto clear = clearOfArrows (menu);
    for (auto* item : menu.getChildren())
    {
        const auto name = nameOf (*item);
        if (name.isEmpty() || ! clear.contains (item->getBounds()))
            continue;
        result.inView.add (name);
        if (lightPixels (shot, item->getBounds().reduced (2)) < 10)
            result.blank.add (name);
        if (name == mustShow && showsItself (shot, *item))
            result.faithful.add (name);
    }
    return result;
}

// Waits for the screen to catch up with the menu (it paints a moment after it
// moves its items), then checks that every name in view shows text and that
// the one named shows itself.
void expectNamesDrawn (juce::Component& menu, const juce::String& mustShow)
{
    MenuOnScreen seen;
    pumpUntil (
        [&] {
            seen = look (menu, mustShow);
            return seen.blank.isEmpty() && seen.faithful.contains (mustShow);
        },
        5000);
    EXPECT_GE (seen.inView.size(), 10) << "too few names in view";
    EXPECT_TRUE (seen.inView.contains (mustShow)) << mustShow << " is not in view";
    EXPECT_TRUE (seen.faithful.contains (mustShow)) << "the screen does not show " << mustShow << " where it is";
    EXPECT_TRUE (seen.blank.isEmpty()) << seen.blank.size() << " of " << seen.inView.size()
                                       << " names in view are blank, the first " << seen.blank[0];
}

// Whether the menu has placed the item clear of its scroll arrows (what the
// screen shows there is for look to tell).
bool inView (juce::Component& menu, const juce::String& name)
{
    const auto clear = clearOfArrows (menu);
    for (auto* item : menu.getChildren())
        if (nameOf (*item) == name)
            return clear.contains (item->getBounds());
    return false;
}

class LongUserMenu : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        if (yndwindow::display() == nullptr)
            GTEST_SKIP() << yndwindow::noDisplayReason();
        ASSERT_TRUE (yndwindow::display()->hasPointerInput()) << "the X server has no XTEST extension";
        const auto& c = GetParam();
        int width = 0, height = 0;
        yndwindow::display()->screenSize (width, height);
        screen = { width, height };
        ASSERT_EQ (screen, juce::Rectangle<int> (c.screenWidth, c.screenHeight))
            << "this case needs a screen of its own size (run-with-display.sh --screen WxH)";

        yndwindow::resetPrivateHome();
        writePresetFiles (c.files);
        if (HasFatalFailure())
            return;

        processor = std::make_unique<YNDProcessor>();
        editor.reset (dynamic_cast<TesselEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->setSize (juce::roundToInt (960.0f * c.scale), juce::roundToInt (600.0f * c.scale));
        window = std::make_unique<yndwindow::DesktopWindow> (*editor);
        person = std::make_unique<yndwindow::Person> (*editor);
        ASSERT_TRUE (pumpUntil ([&] { return menuKeyOnScreen(); }, 5000)) << "the window never showed its MENU key";
    }

    // The MENU key's glyph on the screen: the window is mapped and painted.
    bool menuKeyOnScreen() const
    {
        const auto centre = person->onScreen (menuKey);
        const auto shot = yndwindow::screenshot (juce::Rectangle<int> (28, 28).withCentre (centre));
        return shot.isValid() && lightPixels (shot, shot.getBounds()) > 5;
    }

    void TearDown() override
    {
        person.reset();
        window.reset();
        editor.reset();
        processor.reset();
    }

    // MENU by a click, then the pointer rests on "User" until its first name shows.
    juce::Component* openUserSubmenu()
    {
        person->click (menuKey, "Menu");
        if (! pumpUntil (yndwindow::isAnyMenuOpen, 3000) || ! person->openSubmenu ("User", presetName (1)))
            return nullptr;
        return yndwindow::findOpenMenuItem (presetName (1))->getParentComponent();
    }

    void photograph (const juce::String& name)
    {
        if (name.isNotEmpty())
            EXPECT_TRUE (yndwindow::saveContactSheet (yndwindow::screenshot (screen), name).existsAsFile());
    }

    // Scrolls the way the case says until the name is clear of the arrows.
    bool bringIntoView (juce::Component& menu, const juce::String& name, Pick pick)
    {
        yndwindow::Pointer pointer;
        const auto area = menu.getScreenBounds();
        if (pick == Pick::restOnArrow)
        {
            pointer.moveTo ({ area.getCentreX(), area.getBottom() - scrollZone / 2 });
            return pumpUntil ([&] { return inView (menu, name); }, 30000);
        }
        pointer.moveTo (area.getCentre());
        return pumpUntil (
            [&] {
                if (inView (menu, name))
                    return true;
                for (int notch = 0; notch < 5; ++notch)
                {
                    yndwindow::display()->pressButton (5, true); // the wheel, towards the end
                    yndwindow::display()->pressButton (5, false);
                }
                return false;
            },
            30000);
    }

    juce::Rectangle<int> screen;
    std::unique_ptr<YNDProcessor> processor;
    std::unique_ptr<TesselEditor> editor;
    std::unique_ptr<yndwindow::DesktopWindow> window;
    std::unique_ptr<yndwindow::Person> person;
};

TEST_P (LongUserMenu, ShowsTheNamesAndLoadsTheLastFile)
{
    const auto& c = GetParam();
    const auto sheet = juce::String (c.contactSheet != nullptr ? c.contactSheet : "");
    auto* menu = openUserSubmenu();
    ASSERT_NE (menu, nullptr) << "the User submenu did not open";
    ASSERT_EQ (menu->getNumChildComponents(), c.files);
    EXPECT_TRUE (screen.contains (menu->getScreenBounds())) << "the submenu at " << menu->getScreenBounds().toString()
                                                            << " leaves the screen";
    expectNamesDrawn (*menu, presetName (1));
    photograph (sheet);
    if (c.pick == Pick::none)
        return;

    const auto last = presetName (c.files);
    if (c.pick == Pick::inView)
        ASSERT_TRUE (inView (*menu, last)) << "the last name needs no scrolling here";
    else
    {
        ASSERT_FALSE (inView (*menu, last)) << "the last name is in view before scrolling";
        ASSERT_TRUE (bringIntoView (*menu, last, c.pick)) << "scrolling never brought " << last << " into view";
        expectNamesDrawn (*menu, last);
        photograph (sheet.isEmpty() ? sheet : sheet + "-scrolled");
    }

    ASSERT_TRUE (person->pickMenuItem (last));
    EXPECT_TRUE (pumpUntil ([] { return ! yndwindow::isAnyMenuOpen(); }, 3000)) << "the menu stayed open";
    EXPECT_TRUE (yndwindow::eventually ([&] { return processor->userPresetName == last; }))
        << "loaded \"" << processor->userPresetName << "\"";
    EXPECT_NEAR (processor->apvts.getParameter ("distance")->getValue(), 0.8f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P (Screens, LongUserMenu, ::testing::ValuesIn (cases), caseName);
} // namespace
