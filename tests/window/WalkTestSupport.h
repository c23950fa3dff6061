#pragma once

#include "WindowTestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <optional>

namespace yndwindow
{
// A desktop window holding a plug-in editor at the screen's top-left corner,
// as a host's plug-in window holds it; it follows the editor's size.
class DesktopWindow : public juce::Component
{
public:
    explicit DesktopWindow (juce::AudioProcessorEditor& editorToShow) : editor (editorToShow)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        setBounds (editor.getLocalBounds());
        addToDesktop (0);
        setVisible (true);
    }

    ~DesktopWindow() override { removeChildComponent (&editor); }

    void childBoundsChanged (juce::Component*) override { setSize (editor.getWidth(), editor.getHeight()); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    juce::AudioProcessorEditor& editor;
};

// True once the condition holds, waiting up to 3 s while the window answers
// the input it was given.
bool eventually (const std::function<bool()>& condition);

// A person at the editor: clicks at positions of the 960 x 600 canvas, picks
// popup menu items by their text, and photographs each step.
class Person
{
public:
    explicit Person (juce::Component& editorOnScreen) : editor (editorOnScreen) {}

    // Screen position of a canvas position at the window's current scale.
    juce::Point<int> onScreen (juce::Point<float> canvas) const;

    // The name of the control at a canvas position (empty when none).
    juce::String controlAt (juce::Point<float> canvas) const;

    // Clicks at a canvas position; fails the test when the control there is not the expected one.
    void click (juce::Point<float> canvas, const juce::String& expectedControl);

    // Waits for an item of an open popup menu and clicks it; false when it never shows.
    bool pickMenuItem (const juce::String& text);

    // Rests the pointer on a submenu's item until the submenu shows the item
    // `inside`; false when it never opens.
    bool openSubmenu (const juce::String& text, const juce::String& inside);

    // Writes the screen around the window (and any open menu) as walk-NN-name.png.
    void photograph (const juce::String& name);

private:
    // Waits for a menu item and rests the pointer on it; its screen centre, or none.
    std::optional<juce::Point<int>> pointAtMenuItem (const juce::String& text);

    juce::Component& editor;
    Pointer pointer;
    int steps = 0;
};
} // namespace yndwindow
