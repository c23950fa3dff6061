/*
 * Tests a button's current state, ID and exact, case-sensitive text afresh at each call.
 */
#include "ui/PrimaryButton.h"

namespace tessel
{
bool isPrimaryButton (const juce::Button& button)
{
    const auto text = button.getButtonText();
    return button.getToggleState() || button.getComponentID() == "primary" || text == "Save" || text == "OK";
}
} // namespace tessel
