/*
 * Lets a test act as a user of the plug-in's editor: it turns canvas positions into screen points,
 * clicks controls, walks through popup menus and takes numbered pictures. Menu steps wait for an
 * item to appear before pointing at it, so a submenu must be opened before its items can be
 * picked.
 */
#include "WalkTestSupport.h"

namespace yndwindow
{
namespace
{
constexpr int menuWaitMs = 3000;
}

bool eventually (const std::function<bool()>& condition) { return pumpUntil (condition, 3000); }

juce::Point<int> Person::onScreen (juce::Point<float> canvas) const
{
    // The canvas is 960 units wide and one scale serves both axes. In an editor 1200 pixels wide
    // the scale is 1.25, so canvas (100, 40) lies at (125, 50) from the editor's corner.
    const float scale = (float) editor.getWidth() / 960.0f;
    return editor.getScreenPosition() + (canvas * scale).roundToInt();
}

juce::String Person::controlAt (juce::Point<float> canvas) const
{
    const float scale = (float) editor.getWidth() / 960.0f;
    auto* c = editor.getComponentAt ((canvas * scale).roundToInt());
    return c != nullptr ? c->getName() : juce::String();
}

void Person::click (juce::Point<float> canvas, const juce::String& expectedControl)
{
    // A mismatch is recorded as a failure, but the click still goes ahead.
    EXPECT_EQ (controlAt (canvas), expectedControl) << "at canvas " << canvas.toString();
    pointer.click (onScreen (canvas));
}

std::optional<juce::Point<int>> Person::pointAtMenuItem (const juce::String& text)
{
    juce::Component* item = nullptr;
    pumpUntil ([&] { return (item = findOpenMenuItem (text)) != nullptr; }, menuWaitMs);
    if (item == nullptr)
        return std::nullopt;
    // A menu follows the pointer only once it has moved over the item.
    const auto centre = item->getScreenBounds().getCentre();
    // Starting six pixels to the left makes the second move a real movement even if the pointer
    // already rested on the centre.
    pointer.moveTo (centre + juce::Point<int> (-6, 0));
    pointer.moveTo (centre);
    return centre;
}

bool Person::pickMenuItem (const juce::String& text)
{
    const auto at = pointAtMenuItem (text);
    if (! at)
        return false;
    // A menu ignores a button released within a quarter second of its opening.
    pump (300);
    pointer.click (*at);
    return true;
}

bool Person::openSubmenu (const juce::String& text, const juce::String& inside)
{
    return pointAtMenuItem (text) && pumpUntil ([&] { return findOpenMenuItem (inside) != nullptr; }, menuWaitMs);
}

void Person::photograph (const juce::String& name)
{
    pump (250);
    // The window and every open menu, with a margin.
    auto area = editor.getScreenBounds();
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isShowing())
            area = area.getUnion (c->getScreenBounds());
    // The margin can reach past the screen's top-left corner, so negative coordinates are cut off.
    const auto shot = screenshot (area.expanded (16).getIntersection ({ 0, 0, 4000, 4000 }));
    ASSERT_TRUE (shot.isValid());
    const auto file = saveContactSheet (shot, "walk-" + juce::String (++steps).paddedLeft ('0', 2) + "-" + name);
    EXPECT_TRUE (file.existsAsFile());
}
} // namespace yndwindow
