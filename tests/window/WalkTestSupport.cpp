#include "WalkTestSupport.h"

namespace yndwindow
{
namespace
{
constexpr int menuWaitMs = 3000;
}

juce::Point<int> Person::onScreen (juce::Point<float> canvas) const
{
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
    EXPECT_EQ (controlAt (canvas), expectedControl) << "at canvas " << canvas.toString();
    pointer.click (onScreen (canvas));
}

bool Person::pickMenuItem (const juce::String& text)
{
    juce::Component* item = nullptr;
    pumpUntil ([&] { return (item = findOpenMenuItem (text)) != nullptr; }, menuWaitMs);
    if (item == nullptr)
        return false;
    // Menus take a click only after the pointer has moved over the item.
    const auto centre = item->getScreenBounds().getCentre();
    pointer.moveTo (centre + juce::Point<int> (-6, 0));
    pointer.moveTo (centre);
    pointer.click (centre);
    return true;
}

bool Person::openSubmenu (const juce::String& text, const juce::String& inside)
{
    juce::Component* item = nullptr;
    pumpUntil ([&] { return (item = findOpenMenuItem (text)) != nullptr; }, menuWaitMs);
    if (item == nullptr)
        return false;
    const auto centre = item->getScreenBounds().getCentre();
    pointer.moveTo (centre + juce::Point<int> (-6, 0));
    pointer.moveTo (centre);
    return pumpUntil ([&] { return findOpenMenuItem (inside) != nullptr; }, menuWaitMs);
}

void Person::photograph (const juce::String& name)
{
    pump (250);
    const auto shot = screenshot ({ 0, 0, 1500, 1000 });
    ASSERT_TRUE (shot.isValid());
    const auto file = saveContactSheet (shot, "walk-" + juce::String (++steps).paddedLeft ('0', 2) + "-" + name);
    EXPECT_TRUE (file.existsAsFile());
}
} // namespace yndwindow
