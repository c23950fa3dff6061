/*
 * Gives JUCE's standard widgets the kit's palette and typefaces: buttons, text editors, alert
 * boxes, popup menus, labels and tooltips. JUCE calls these methods when it needs to measure or
 * paint a widget; the widget's state arrives as arguments, and the shared state is the font pair
 * and the menu scale, which the menu methods multiply into most of their sizes. Menus and tooltips
 * are handled in two steps, first a size and later the painting, so the margins and fonts used in
 * both steps have to agree. Change one side of such a pair only together with the other.
 */
#include "ui/LookAndFeel.h"

#include "ui/Palette.h"
#include "ui/PrimaryButton.h"

#include <cmath>

namespace tessel
{
namespace
{
    // Nearest integer, halves to even (13.5 -> 14, 6.5 -> 6).
    int roundEven (float x) { return (int) std::nearbyint (x); }

    juce::Colour pal (int index) { return palette()[(size_t) index]; }
} // namespace

LookAndFeel::LookAndFeel (FontPair fontsToUse) : fonts (std::move (fontsToUse))
{
    // These ids reach the parts that JUCE paints itself, such as the caret, the text selection and
    // editor text. The drawing methods below read the palette directly, so setting buttonColourId
    // on one button, for example, does not change how its background is painted here. The colours
    // are copied once, at construction.
    const std::pair<int, juce::Colour> colours[] = {
        { juce::PopupMenu::backgroundColourId, pal (9) },
        { juce::PopupMenu::textColourId, pal (4) },
        { juce::PopupMenu::headerTextColourId, pal (5) },
        { juce::PopupMenu::highlightedBackgroundColourId, pal (4) },
        { juce::PopupMenu::highlightedTextColourId, pal (6) },
        { juce::AlertWindow::backgroundColourId, pal (9) },
        { juce::AlertWindow::textColourId, pal (4) },
        { juce::AlertWindow::outlineColourId, pal (10) },
        { juce::TextButton::buttonColourId, pal (1) },
        { juce::TextButton::buttonOnColourId, pal (4) },
        { juce::TextButton::textColourOffId, pal (4) },
        { juce::TextButton::textColourOnId, pal (6) },
        { juce::TextEditor::backgroundColourId, pal (1) },
        { juce::TextEditor::textColourId, pal (4) },
        { juce::TextEditor::outlineColourId, pal (10) },
        { juce::TextEditor::focusedOutlineColourId, pal (7) },
        { juce::TextEditor::highlightColourId, pal (7).withAlpha (0.3f) },
        { juce::CaretComponent::caretColourId, pal (7) },
        { juce::ScrollBar::thumbColourId, pal (5).withAlpha (0.5f) },
        { juce::ResizableWindow::backgroundColourId, pal (9) },
        { juce::Label::textColourId, pal (4) },
        { juce::TooltipWindow::backgroundColourId, pal (9) },
        { juce::TooltipWindow::textColourId, pal (4) },
        { juce::TooltipWindow::outlineColourId, pal (10) },
    };
    for (const auto& [id, colour] : colours)
        setColour (id, colour);
}

// Derived classes match the casts too, so the kit's own keys and knobs get the hand as well. The
// test comes before the base class looks at the component, so a cursor set on a button, combo box
// or slider has no effect; other components keep their own or their parent's cursor.
juce::MouseCursor LookAndFeel::getMouseCursorFor (juce::Component& component)
{
    if (dynamic_cast<juce::Button*> (&component) != nullptr || dynamic_cast<juce::ComboBox*> (&component) != nullptr
        || dynamic_cast<juce::Slider*> (&component) != nullptr)
        return juce::MouseCursor::PointingHandCursor;

    return LookAndFeel_V4::getMouseCursorFor (component);
}

//==============================================================================
void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool highlighted, bool down)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // The inset of one pixel leaves room for the outline, which is stroked centred on this edge
    // and so reaches half a pixel outside it. The clamps keep a button narrower than two pixels
    // from giving a negative size.
    const juce::Rectangle<float> r (bounds.getX() + 1.0f, bounds.getY() + 1.0f,
                                    std::max (bounds.getWidth() - 2.0f, 0.0f),
                                    std::max (bounds.getHeight() - 2.0f, 0.0f));
    const bool primary = isPrimaryButton (button);
    const auto base = primary ? pal (4) : pal (1);

    auto fill = base;
    // Pressed is tested first because a button under the mouse is usually highlighted as well, and
    // the press should win. On hover a primary button darkens its own colour, while an ordinary
    // one switches to another palette entry.
    if (down)
        fill = base.darker (0.15f);
    else if (highlighted)
        fill = primary ? base.darker (0.08f) : pal (2);

    g.setColour (fill);
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (primary ? pal (4) : pal (3));
    g.drawRoundedRectangle (r, 6.0f, 1.0f);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The text grows with the button up to a cap of 15: a height of 24 gives 13.2, while 28 would
    // give 15.4 and is held at 15. JUCE also asks for this font when it fits a button's width to
    // its text, so drawButtonText takes its font from here to match.
    return fonts.font (true, std::min (0.55f * (float) buttonHeight, 15.0f));
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (isPrimaryButton (button) ? pal (6) : pal (4));
    const auto b = button.getLocalBounds();
    g.drawFittedText (button.getButtonText(),
                      { b.getX() + 6, b.getY() + 2, std::max (b.getWidth() - 12, 0), std::max (b.getHeight() - 4, 0) },
                      juce::Justification::centred, 1, 0.0f);
}

//==============================================================================
void LookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (pal (1));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f);
}

void LookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Passing true also counts focus held by a child of the editor.
    g.setColour (editor.hasKeyboardFocus (true) ? pal (7) : pal (10));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 5.0f, 1.2f);
}

//==============================================================================
void LookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                juce::TextLayout& textLayout)
{
    drawAlertPanel (g, alert.getLocalBounds().toFloat(), textArea, textLayout);
}

// Takes plain bounds instead of the alert window, so the panel can be painted without one. The
// text layout is not const because its runs are recoloured in place, and the caller's object keeps
// the new colour.
void LookAndFeel::drawAlertPanel (juce::Graphics& g, juce::Rectangle<float> bounds,
                                  const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout) const
{
    g.setColour (pal (9));
    g.fillRoundedRectangle (bounds, 10.0f);
    g.setColour (pal (10));
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, std::max (bounds.getWidth() - 1.0f, 0.0f),
                            std::max (bounds.getHeight() - 1.0f, 0.0f), 10.0f, 1.0f);

    g.setColour (pal (7));
    // A short accent bar above the text: it starts 6 pixels above the text area and is 2 high,
    // which leaves a gap of 4.
    g.fillRect (20.0f, (float) textArea.getY() - 6.0f, 28.0f, 2.0f);

    // A laid-out text carries a colour in each run, which the context's current colour does not
    // override, so the runs have to be changed before drawing.
    for (int i = 0; i < textLayout.getNumLines(); ++i)
        for (auto* run : textLayout.getLine (i).runs)
            run->colour = pal (4);
    textLayout.draw (g, textArea.toFloat()); // no icon
}

int LookAndFeel::getAlertBoxWindowFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar; // no drop shadow
}

juce::Font LookAndFeel::getAlertWindowTitleFont() { return fonts.font (true, 17.0f); }
juce::Font LookAndFeel::getAlertWindowMessageFont() { return fonts.font (false, 15.0f); }
juce::Font LookAndFeel::getAlertWindowFont() { return fonts.font (false, 14.0f); }

//==============================================================================
void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (pal (9));
    g.setColour (pal (10));
    g.drawRect (0, 0, width, height, 1);
}

int LookAndFeel::getPopupMenuBorderSize() { return roundEven (6.0f * menuScale); }

juce::Font LookAndFeel::getPopupMenuFont() { return fonts.font (false, 15.0f * menuScale); }

void LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                             int& idealWidth, int& idealHeight)
{
    const float s = menuScale;
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = roundEven (9.0f * s);
    }
    else if (standardMenuItemHeight < 0) // a section header; the menu adds half the height and a quarter of the width
    {
        // Measured in capitals with the same font and extra letter spacing that
        // drawPopupMenuSectionHeader uses; measuring the plain text would come out too narrow.
        const float textWidth = fonts.font (true, 11.5f * s, 0.12f).getStringWidthFloat (text.toUpperCase());
        // Both sizes are reduced by what the menu adds afterwards. At scale 1 the height is 16,
        // and the added half makes it 24. A text 70 wide gives (70 + 30) * 0.8 = 80, and the added
        // quarter makes it 100.
        idealHeight = roundEven (24.0f * s * 2.0f / 3.0f);
        idealWidth = roundEven ((textWidth + 30.0f * s) * 0.8f);
    }
    else
    {
        idealHeight = roundEven (28.0f * s);
        // Measured in bold although only ticked items are drawn bold, so ticking an item never
        // needs a wider menu. The 70 covers what drawPopupMenuItem takes from the row: 6 for the
        // side insets, 22 for the tick column, 24 for the submenu arrow and 4 around the text,
        // with 14 to spare.
        idealWidth = roundEven (fonts.font (true, 15.0f * s).getStringWidthFloat (text) + 70.0f * s);
    }
}

void LookAndFeel::drawSubMenuArrow (juce::Graphics& g, float cx, float cy, juce::Colour colour) const
{
    const float s = menuScale;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 2.5f * s, cy - 4.5f * s);
    chevron.lineTo (cx + 2.5f * s, cy);
    chevron.lineTo (cx - 2.5f * s, cy + 4.5f * s);
    g.setColour (colour);
    g.strokePath (chevron, juce::PathStrokeType (1.6f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Splits the row from left to right into a tick column, the text and, for a submenu, an arrow
// band. The icon and the item's own text colour are ignored.
void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String& shortcutKeyText,
                                     const juce::Drawable*, const juce::Colour*)
{
    const float s = menuScale;
    const auto a = area.toFloat();
    if (isSeparator)
    {
        g.setColour (pal (11));
        g.fillRect (a.getX() + 10.0f * s, a.getY() + (a.getHeight() - 1.0f) / 2.0f,
                    std::max (a.getWidth() - 20.0f * s, 0.0f), 1.0f);
        return;
    }

    const juce::Rectangle<float> r (a.getX() + 3.0f * s, a.getY() + 1.0f, std::max (a.getWidth() - 6.0f * s, 0.0f),
                                    std::max (a.getHeight() - 2.0f, 0.0f));
    // A disabled item gets no highlight fill, and its text stays faded even under the mouse.
    const bool filled = isHighlighted && isActive;
    if (filled)
    {
        g.setColour (pal (4));
        g.fillRoundedRectangle (r, 4.0f * s);
    }

    const auto textColour = ! isActive ? pal (5).withAlpha (0.55f) : (isHighlighted ? pal (6) : pal (4));

    // Limiting each column to the width still available keeps the remaining width from going
    // negative in a very narrow menu.
    const float tickWidth = std::min (r.getWidth(), 22.0f * s);
    if (isTicked)
    {
        const float d = 7.0f * s;
        // On a filled row the dot takes the colour of the highlighted text instead of the accent,
        // so that it matches the label beside it.
        g.setColour (filled ? pal (6) : pal (7));
        g.fillEllipse (r.getX() + tickWidth / 2.0f - d / 2.0f, r.getCentreY() - d / 2.0f, d, d);
    }

    const float left = r.getX() + tickWidth;
    float rest = r.getWidth() - tickWidth;
    if (hasSubMenu)
    {
        const float arrowWidth = std::min (rest, 24.0f * s);
        // Centres the arrow in its band less 6 units at the right edge: with a band of 24 at scale
        // 1 it sits 9 from the band's left. This needs the full remaining width, so the band is
        // subtracted only afterwards.
        drawSubMenuArrow (g, left + rest - arrowWidth + std::max (arrowWidth - 6.0f * s, 0.0f) / 2.0f,
                          r.getCentreY(), textColour);
        rest -= arrowWidth;
    }

    g.setColour (textColour);
    g.setFont (fonts.font (isTicked, 15.0f * s));
    // A long label may be squeezed to 90 percent of its width before it is cut short with an
    // ellipsis.
    g.drawFittedText (text,
                      { roundEven (left + 2.0f * s), roundEven (r.getY()), roundEven (std::max (rest - 4.0f * s, 0.0f)),
                        roundEven (r.getHeight()) },
                      juce::Justification::centredLeft, 1, 0.9f);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setColour (textColour.withAlpha (0.7f));
        g.setFont (fonts.font (false, 13.0f * s));
        g.drawText (shortcutKeyText, juce::Rectangle<float> (left + 6.0f * s, r.getY(),
                                                             std::max (rest - 12.0f * s, 0.0f), r.getHeight()),
                    juce::Justification::centredRight, true);
    }
}

void LookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                              const juce::String& sectionName)
{
    const float s = menuScale;
    const auto a = area.toFloat();
    g.setColour (pal (5));
    g.setFont (fonts.font (true, 11.5f * s, 0.12f));
    g.drawFittedText (sectionName.toUpperCase(),
                      { roundEven (a.getX() + 21.0f * s), roundEven (a.getY() + 6.0f * s),
                        roundEven (std::max (a.getWidth() - 21.0f * s, 0.0f)),
                        roundEven (std::max (a.getHeight() - 8.0f * s, 0.0f)) },
                      juce::Justification::centredLeft, 1, 0.0f);
}

void LookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    // The menu draws its scroll arrows over the items with only the origin moved
    // to the arrow's band and no clip: filling the whole context would paint out
    // every item of a menu long enough to scroll.
    g.setColour (pal (9));
    g.fillRect (0, 0, width, height);
    const float cx = (float) width / 2.0f, cy = (float) height / 2.0f;
    // The sign turns the triangle over: its base lies at cy - d and its tip at cy + d, so -2.5
    // puts the tip above the base for scrolling up.
    const float d = isScrollUpArrow ? -2.5f : 2.5f;
    juce::Path arrow;
    arrow.addTriangle (cx - 5.0f, cy - d, cx + 5.0f, cy - d, cx, cy + d);
    g.setColour (pal (5));
    g.fillPath (arrow);
}

//==============================================================================
juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    const auto font = label.getFont();
    // A label still using JUCE's default sans-serif name has not chosen a typeface, so it gets the
    // kit's, keeping only its weight and height. A label with a named typeface keeps its font
    // unchanged.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        return fonts.font (font.isBold(), font.getHeight());
    return font;
}

//==============================================================================
juce::TextLayout LookAndFeel::tooltipLayout (const juce::String& text) const
{
    // Lays out the first line as a bold title and the rest as dimmer regular text, wrapped at 320
    // pixels. Both getTooltipBounds and drawTooltip build their text here, so the window's size
    // fits what is drawn into it.
    juce::AttributedString string;
    string.setWordWrap (juce::AttributedString::byWord);

    const int lineFeed = text.indexOfChar ('\n');
    string.append (lineFeed < 0 ? text : text.substring (0, lineFeed), fonts.font (true, 14.0f), pal (4));
    // The second part keeps its leading line feed, which is what starts the new line:
    // "Gain\nRight-click" becomes "Gain" followed by "\nRight-click".
    if (lineFeed >= 0)
        string.append (text.substring (lineFeed), fonts.font (false, 13.5f), pal (5));

    juce::TextLayout layout;
    layout.createLayout (string, 320.0f);
    return layout;
}

juce::Rectangle<int> LookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> p,
                                                    juce::Rectangle<int> a)
{
    const auto layout = tooltipLayout (tipText);
    // The extra 24 and 16 are the margins of 12 at each side and 8 above and below that
    // drawTooltip leaves. Rounding up keeps a fractional width from wrapping the last word.
    const int w = (int) std::ceil (layout.getWidth()) + 24;
    const int h = (int) std::ceil (layout.getHeight()) + 16;

    // The tip opens towards the larger side of the area. In an area of 1000 x 600 at the origin, a
    // 200 x 50 tip for a pointer at (900, 500) goes to x = 900 - 200 - 12 = 688 and y = 500 - 50 -
    // 6 = 444.
    int x = p.x > a.getX() + a.getWidth() / 2 ? p.x - w - 12 : p.x + 24;
    int y = p.y > a.getY() + a.getHeight() / 2 ? p.y - h - 6 : p.y + 6;
    // Shifts the tip back inside the area. If it is larger than the area, the inner clamp keeps
    // the upper limit from falling below the lower one; the tip then starts at the area's edge and
    // is cut to its size.
    x = juce::jlimit (a.getX(), a.getX() + std::max (a.getWidth() - w, 0), x);
    y = juce::jlimit (a.getY(), a.getY() + std::max (a.getHeight() - h, 0), y);
    return { x, y, std::min (a.getWidth(), w), std::min (a.getHeight(), h) };
}

void LookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const float w = (float) width, h = (float) height;
    g.setColour (pal (9));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (pal (10));
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), 6.0f, 1.0f);
    tooltipLayout (text).draw (g, { 12.0f, 8.0f, std::max (w - 24.0f, 0.0f), std::max (h - 16.0f, 0.0f) });
}
} // namespace tessel
