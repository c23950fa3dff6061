#pragma once

#include "ui/FontPair.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessel
{
// The dark style of the library-drawn parts of the editor: popup menus
// (scaled by menuScale), alert windows, text buttons with the primary style,
// text editors, labels and two-line tooltips.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit LookAndFeel (FontPair fontsToUse);
    ~LookAndFeel() override = default;

    FontPair fonts;
    float menuScale = 1.0f; // the editor sets clamp (width / 960, 0.75, 1.5) on every resize

    // A tooltip's text as drawn: the first line as a bold title, the rest as the body.
    juce::TextLayout tooltipLayout (const juce::String& text) const;

    juce::MouseCursor getMouseCursorFor (juce::Component&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    // What drawAlertBox draws for an alert of these local bounds.
    void drawAlertPanel (juce::Graphics&, juce::Rectangle<float> bounds, const juce::Rectangle<int>& textArea,
                         juce::TextLayout&) const;
    int getAlertBoxWindowFlags() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    int getPopupMenuBorderSize() override;

    juce::Font getLabelFont (juce::Label&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    void drawSubMenuArrow (juce::Graphics&, float centreX, float centreY, juce::Colour colour) const;
};
} // namespace tessel
