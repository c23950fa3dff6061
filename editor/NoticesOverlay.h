#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace hlvnotices
{
// The licence notices in a scrollable panel over the whole editor window. While
// open it dims the editor and takes every click; Escape, Close or a click
// outside the panel closes it. The text view is built on the first show after
// a close and released shortly after closing.
class Overlay : public juce::Component, private juce::FocusChangeListener, private juce::KeyListener
{
public:
    Overlay();
    ~Overlay() override;

    void show();
    void close();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

    // Closes the overlay unless the point (local coordinates) lies on the panel.
    void clickAt (juce::Point<int> position);

    // The panel for the overlay's current bounds.
    juce::Rectangle<int> panelBounds() const;

    juce::TextEditor* getTextView() const { return textView.get(); }
    juce::TextButton* getCloseButton() const { return closeButton.get(); }

    juce::Colour panelColour { 0xff1c1e22 };
    juce::Colour textColour { 0xffe8e8e8 };
    juce::Colour buttonColour { 0xff3a78f2 };
    juce::Colour fieldColour { 0xff121417 };

private:
    void makeChildren();

    // While open, keeps the keyboard from the controls underneath, and takes
    // Escape from anywhere in the window.
    void globalFocusChanged (juce::Component* focused) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void watchWindow (bool shouldWatch);

    // Declared in this order so that the button is destroyed before the text view.
    std::unique_ptr<juce::TextEditor> textView;
    std::unique_ptr<juce::TextButton> closeButton;
};
} // namespace hlvnotices
