#include "editor/TesselEditor.h"

#include "processor/YNDProcessor.h"

// The MENU popup, preset stepping and the preset file dialogs. Until they are
// built these do nothing visible.

juce::String TesselEditor::currentPresetName() const { return {}; }

void TesselEditor::buildPresetMenu (juce::PopupMenu&, bool) {}

void TesselEditor::showPresetMenu (bool, juce::Component&) {}

void TesselEditor::handlePresetMenuResult (int) {}

void TesselEditor::stepPreset (int) {}

void TesselEditor::launchFileChooser (const ChooserRequest&, ChooserContinuation) {}

void TesselEditor::savePreset() {}

bool TesselEditor::loadPreset (const juce::File&) { return false; }

void TesselEditor::showError (const juce::String&, const juce::String&) {}
