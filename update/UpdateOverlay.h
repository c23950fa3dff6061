#pragma once

#include "update/UpdateChecker.h"

namespace halvern::update
{
// The update checker's face: laid over the whole editor, it dims it and shows the
// checker's state in a rounded panel: a title, a text, the release notes when an update
// is offered, a progress bar while downloading and verifying, and up to two buttons.
// While it is shown nothing beneath it can be clicked and no key reaches the editor.
class UpdateChecker::Overlay : public juce::Component
{
public:
    explicit Overlay (UpdateChecker& owner);
    ~Overlay() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    // Texts, buttons and what is visible, for the checker's state.
    void refresh();
    // The bar's value and the progress text.
    void updateProgress();

    juce::Rectangle<int> getPanel() const { return panel; }

    // A progress bar drawn by the look-and-feel. A negative value means "working, amount
    // unknown": the bar then animates at 30 frames a second while it is showing.
    class Bar : public juce::Component, private juce::Timer
    {
    public:
        Bar();

        void paint (juce::Graphics&) override;
        void resized() override;

        bool isAnimating() const { return isTimerRunning(); }

        double value = 0.0;
        static constexpr int framesPerSecond = 30;

    private:
        void timerCallback() override;

        double lookAndFeelBarValue = 0.0;
        juce::ProgressBar lookAndFeelBar{ lookAndFeelBarValue }; // never shown; handed to the drawing only
    };

    UpdateChecker& checker;
    juce::Label title, body, progressText;
    juce::TextEditor notes;
    Bar bar;
    juce::TextButton primary, secondary;

private:
    int textHeight (const juce::Label& label, int width) const;

    juce::Rectangle<int> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Overlay)
};
} // namespace halvern::update
