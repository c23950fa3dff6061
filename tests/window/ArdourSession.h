#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

// Ardour 7 as the plug-in's host, for the tests that check what a user meets
// there: a session with the plug-in on a track, made headless with ardour7-lua
// in the test's private HOME, opened in Ardour's window on the test's X display
// with the plug-in's window already open, and read back from the session file
// Ardour saves.
namespace yndwindow
{
// What a saved session holds of the plug-in, and of Ardour's own edits.
struct SavedSession
{
    bool found = false;
    juce::String problem;                       // why nothing was found
    int program = -1;                           // the plug-in's current program
    std::map<juce::String, double> parameters;  // the plug-in's parameter values by ID
    juce::String presetLabel;                   // the preset Ardour's selector shows
    bool presetModified = true;                 // Ardour's "*" beside it
    int markers = 0;                            // markers of Ardour's timeline
};

class ArdourSession
{
public:
    ArdourSession();
    ~ArdourSession();

    // Makes the session with the bundle on its track (the plug-in's window open
    // at load); an error text when Ardour is missing or refuses.
    juce::String make (const juce::File& bundle);

    // Starts Ardour on the session and waits for its main window and the
    // plug-in's; an error text when they do not show.
    juce::String start();
    void stop();
    bool isRunning() const { return ardour != nullptr && ardour->isRunning(); }

    // Shows Ardour's mixer in its main window: the track's strip lists the plug-in.
    void showMixer();
    // Closes the plug-in's window as its close button does (through the window
    // manager), and waits until it has gone from the screen.
    bool closePluginWindow();
    // Opens it again as a user does, by a double-click on the plug-in in the
    // mixer's strip, and waits for the plug-in's view in it.
    bool reopenPluginWindow();

    // Saves through Ardour's own shortcut in its main window, then reads the file.
    SavedSession save();
    SavedSession read() const;

    unsigned long mainWindow() const { return main; }
    unsigned long pluginWindow() const { return plugin; } // Ardour's window holding the view
    unsigned long view() const;                           // the plug-in's own window inside it

    // Activates a window the way a window manager's task switcher does.
    static bool activate (unsigned long window);
    // The windows whose name matches the pattern (xdotool's search).
    static juce::Array<unsigned long> findWindows (const juce::String& pattern);

    juce::File sessionFile() const;

private:
    juce::String run (const juce::StringArray& command, int timeoutMs) const;
    // Ardour's main window and the plug-in's, found on the screen by their names.
    void findTheWindows() const;

    juce::File home, folder;
    std::unique_ptr<juce::ChildProcess> ardour;
    mutable unsigned long main = 0, plugin = 0;
};
} // namespace yndwindow
