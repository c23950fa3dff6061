/*
 * Runs MIDI learn for one parameter at a time from a popup menu. Picking the learn item stores the
 * parameter's id in learnTarget and starts the processor's learner; handleLearnChange then reads
 * the learner's mode and, once a controller has been learned, assigns it to the stored id.
 * learnTarget is the link between the two halves and is empty when no parameter is waiting.
 */
#include "editor/TesselEditor.h"

#include "processor/YNDProcessor.h"

namespace
{
constexpr int learnId = 1, forgetId = 2, clearAllId = 3, cancelId = 4;
// Compared with processor.midiLearn.uiMode, so they must keep the values it stores.
constexpr int modeIdle = 0, modeLearning = 1, modeLearned = 2, modeAssigned = 3;
} // namespace

// An id that matches no parameter gives an empty menu, which showMidiLearnMenu takes as nothing to
// show.
juce::PopupMenu TesselEditor::buildMidiLearnMenu (const juce::String& parameterId)
{
    juce::PopupMenu menu;
    auto* parameter = processor.apvts.getParameter (parameterId);
    if (parameter == nullptr)
        return menu;

    menu.addSectionHeader (parameter->getName (32));
    if (learnTarget == parameterId)
        menu.addItem (cancelId, "Cancel MIDI Learn");
    else
        menu.addItem (learnId, "MIDI Learn");

    int cc = 0, channel = 0;
    if (processor.midiLearn.findMapping (parameterId, cc, channel))
        menu.addItem (forgetId, "Forget CC " + juce::String (cc) + " (channel " + juce::String (channel) + ")");
    else
        menu.addItem (forgetId, "No MIDI controller mapped", false, false);
    menu.addSeparator();
    menu.addItem (clearAllId, "Clear all MIDI mappings");
    return menu;
}

void TesselEditor::showMidiLearnMenu (const juce::String& parameterId)
{
    auto menu = buildMidiLearnMenu (parameterId);
    if (menu.getNumItems() == 0)
        return;
    menu.setLookAndFeel (lookAndFeel.get());

    // The shared options, opening at the pointer instead of next to a key.
    const auto pointer = juce::Rectangle<int> (1, 1).withPosition (juce::Desktop::getMousePosition());
    const auto options = menuOptions (*this).withTargetScreenArea (pointer);

    // The result may arrive after the editor is gone; the safe pointer is then null and the result
    // is dropped.
    juce::Component::SafePointer<TesselEditor> self (this);
    ++menusOpen;
    presentMenu (std::move (menu), options, [self, parameterId] (int result) {
        if (auto* editor = self.getComponent())
        {
            --editor->menusOpen;
            editor->takeKeyboardBack (nullptr, result != 0);
            editor->handleMidiLearnResult (result, parameterId);
        }
    });
}

void TesselEditor::handleMidiLearnResult (int result, const juce::String& parameterId)
{
    auto& learn = processor.midiLearn;
    switch (result)
    {
        case learnId:
            if (parameterId.isNotEmpty())
            {
                // Set before learning starts, because handleLearnChange cancels a learned
                // controller that finds no target.
                learnTarget = parameterId;
                learn.startLearn();
            }
            break;
        case cancelId:
            learnTarget.clear();
            if (learn.uiMode.load() != modeIdle)
                learn.cancelLearn();
            break;
        case forgetId:
            if (parameterId.isNotEmpty())
                learn.removeMapping (parameterId);
            break;
        case clearAllId:
            learn.clearAll();
            break;
        default:
            break;
    }
}

void TesselEditor::handleLearnChange()
{
    auto& learn = processor.midiLearn;
    switch (learn.uiMode.load())
    {
        case modeIdle:
        case modeAssigned:
            // Both modes end the wait, so the next menu for this parameter offers MIDI Learn again
            // instead of Cancel.
            learnTarget.clear();
            break;
        case modeLearned:
            if (learnTarget.isNotEmpty())
                learn.assignLearned (learnTarget);
            else
                learn.cancelLearn();
            break;
        case modeLearning:
        default:
            break;
    }
}
