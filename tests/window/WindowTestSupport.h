#pragma once

#include "XDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Helpers of the tests that open the plug-in's window on a real X display.
namespace yndwindow
{
// The display the tests run on, opened once; null when there is none (the
// tests then skip with the reason).
XDisplay* display();
juce::String noDisplayReason();

// Empties the private HOME the test program runs with (see WindowTestMain),
// so each test starts without a stored window size or preset files.
void resetPrivateHome();

// Lets the message loop run: windows map, paint and answer input.
void pump (int milliseconds);

// Waits until the condition holds or the time is up; true when it held.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds);

// The screen's pixels in a rectangle of screen coordinates.
juce::Image screenshot (juce::Rectangle<int> area);

// Writes a picture under <build>/contact-sheets/ as name.png; returns the file.
juce::File saveContactSheet (const juce::Image& image, const juce::String& name);

// Deletes earlier pictures matching a pattern, so the folder holds only this run's.
void deleteContactSheets (const juce::String& pattern);

// A person's mouse: moves and clicks through the X server at screen positions.
class Pointer
{
public:
    void moveTo (juce::Point<int> screenPosition);
    void click (juce::Point<int> screenPosition, int button = 1);
    void click (juce::Component& component) { click (component.getScreenBounds().getCentre()); }
    // A drag up (on a knob) as a hand makes it: press, move in steps of 10 pixels, release.
    void dragUp (juce::Point<int> screenPosition, int pixels);
};

// The item with this text in an open popup menu (on any level), or null.
juce::Component* findOpenMenuItem (const juce::String& text);
bool isAnyMenuOpen();
} // namespace yndwindow
