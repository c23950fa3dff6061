// What a long User submenu costs on an X display, with 500 and 2000 preset
// files: building the MENU popup (folder scan, natural sort, items), opening
// the User submenu until its window has painted once, painting that window
// again, and one wheel step of scrolling it. It opens real windows, so it
// needs an X server, for instance
//   tests/window/run-with-display.sh --screen 2000x1300 build/benchmarks/editor/long_menu_benchmark
// and runs with a HOME of its own, where it writes the preset files.
#include "editor/TesselEditor.h"
#include "processor/PresetFiles.h"
#include "processor/YNDProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start) { return std::chrono::duration<double> (Clock::now() - start).count(); }

void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// "Take 1" to "Take n", all loadable, and nothing else in the presets folder.
void writePresetFiles (int count)
{
    auto folder = ynd::getPresetsFolder();
    folder.deleteRecursively();
    folder = ynd::ensurePresetsFolder();
    YNDProcessor author;
    const auto first = folder.getChildFile ("Take 1.yonderingpreset");
    ynd::savePresetFile (author, first);
    for (int i = 2; i <= count; ++i)
        first.copyFileTo (folder.getChildFile ("Take " + juce::String (i) + ".yonderingpreset"));
}

juce::String titleOf (juce::Component& c)
{
    auto* handler = c.getAccessibilityHandler();
    return handler != nullptr ? handler->getTitle() : juce::String();
}

// The open popup windows: the MENU popup and, once open, the User submenu.
std::vector<juce::Component*> menuWindows()
{
    std::vector<juce::Component*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            found.push_back (c);
    return found;
}

juce::Component* openWindowWithItem (const juce::String& title)
{
    for (auto* window : menuWindows())
        for (auto* item : window->getChildren())
            if (titleOf (*item) == title)
                return window;
    return nullptr;
}

juce::Component* itemOf (juce::Component& window, const juce::String& title)
{
    for (auto* item : window.getChildren())
        if (titleOf (*item) == title)
            return item;
    return nullptr;
}

// The plug-in's window on the desktop with n preset files in its folder.
struct Session
{
    explicit Session (int files)
    {
        TesselEditor::settingsFileOverride = settings.getFile();
        writePresetFiles (files);
        editor = std::make_unique<TesselEditor> (processor);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (300);
    }

    ~Session()
    {
        closeMenus();
        editor.reset();
        TesselEditor::settingsFileOverride = juce::File();
    }

    // MENU as its key opens it; returns the "User" item of the popup.
    juce::Component* openMenu()
    {
        editor->showPresetMenu (true, editor->menuKey);
        auto* window = openWindowWithItem ("User");
        return window != nullptr ? itemOf (*window, "User") : nullptr;
    }

    // Opens the User submenu the way the menu does when the pointer rests on the
    // item; returns the submenu's window.
    juce::Component* openUserSubmenu (juce::Component& userItem)
    {
        userItem.getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::showMenu);
        return openWindowWithItem ("Take 1");
    }

    void closeMenus()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        for (int i = 0; i < 100 && ! menuWindows().empty(); ++i)
            pump (10);
    }

    juce::TemporaryFile settings;
    YNDProcessor processor;
    std::unique_ptr<TesselEditor> editor;
};

void buildPresetMenu (benchmark::State& state)
{
    Session session ((int) state.range (0));
    for (auto _ : state)
    {
        juce::PopupMenu menu;
        session.editor->buildPresetMenu (menu, true);
        benchmark::DoNotOptimize (menu.getNumItems());
    }
}

// From the submenu being asked for to its first full paint into its X window
// (items made and measured, columns laid out, window mapped, painted, blitted).
void openUserSubmenuToFirstPaint (benchmark::State& state)
{
    Session session ((int) state.range (0));
    for (auto _ : state)
    {
        auto* user = session.openMenu();
        if (user == nullptr)
        {
            state.SkipWithError ("the MENU popup did not open");
            break;
        }
        const auto start = Clock::now();
        auto* submenu = session.openUserSubmenu (*user);
        if (submenu == nullptr || submenu->getPeer() == nullptr)
        {
            state.SkipWithError ("the User submenu did not open");
            break;
        }
        submenu->getPeer()->performAnyPendingRepaintsNow();
        state.SetIterationTime (secondsSince (start));
        state.counters["items"] = (double) submenu->getNumChildComponents();
        session.closeMenus();
    }
}

// The User submenu opened from the MENU popup; null, with the benchmark marked
// as skipped, when it does not open.
juce::Component* openedUserSubmenu (Session& session, benchmark::State& state)
{
    auto* user = session.openMenu();
    auto* submenu = user != nullptr ? session.openUserSubmenu (*user) : nullptr;
    if (submenu == nullptr)
        state.SkipWithError ("the User submenu did not open");
    return submenu;
}

// One paint of the whole submenu window (the columns in view and the arrow),
// into an image, as the window's peer paints it.
void paintUserSubmenu (benchmark::State& state)
{
    Session session ((int) state.range (0));
    auto* submenu = openedUserSubmenu (session, state);
    if (submenu == nullptr)
        return;
    juce::Image image (juce::Image::RGB, submenu->getWidth(), submenu->getHeight(), false);
    for (auto _ : state)
    {
        const auto start = Clock::now();
        {
            juce::Graphics g (image);
            submenu->paintEntireComponent (g, true);
        }
        state.SetIterationTime (secondsSince (start));
    }
}

// One notch of the wheel over the submenu, alternately down and up: the menu
// moves every item, and for each the library asks the X server whether the
// window is minimised.
void wheelStepOverUserSubmenu (benchmark::State& state)
{
    Session session ((int) state.range (0));
    auto* submenu = openedUserSubmenu (session, state);
    if (submenu == nullptr)
        return;
    const auto centre = submenu->getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), centre, {},
                                  juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                  juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                  juce::MouseInputSource::defaultTiltY, submenu, submenu, now, centre, now, 1, false);
    bool down = true;
    for (auto _ : state)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = (down ? -50.0f : 50.0f) / 256.0f; // one notch, as the X server reports it
        const auto start = Clock::now();
        submenu->mouseWheelMove (event, wheel);
        state.SetIterationTime (secondsSince (start));
        down = ! down;
    }
}
} // namespace

BENCHMARK (buildPresetMenu)->Arg (500)->Arg (2000)->Unit (benchmark::kMillisecond);
BENCHMARK (openUserSubmenuToFirstPaint)->Arg (500)->Arg (2000)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (paintUserSubmenu)->Arg (500)->Arg (2000)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (wheelStepOverUserSubmenu)->Arg (500)->Arg (2000)->UseManualTime()->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    if (const char* display = std::getenv ("DISPLAY"); display == nullptr || *display == '\0')
    {
        std::fprintf (stderr, "long_menu_benchmark opens real windows: run it with DISPLAY set to an X server\n");
        return 1;
    }
    // Preset files and the window-size setting go to a HOME of the benchmark's own;
    // X authorisation is looked up under HOME, so the real one stays reachable.
    if (std::getenv ("XAUTHORITY") == nullptr && std::getenv ("HOME") != nullptr)
        setenv ("XAUTHORITY", (juce::String (std::getenv ("HOME")) + "/.Xauthority").toRawUTF8(), 1);
    char home[] = "/tmp/yondering-menu-benchmark-XXXXXX";
    if (mkdtemp (home) == nullptr)
        return 1;
    setenv ("HOME", home, 1);
    for (auto* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR" })
        unsetenv (name);

    // A stand-alone program to JUCE, which then installs its X error handlers.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    juce::File (home).deleteRecursively();
    return 0;
}
