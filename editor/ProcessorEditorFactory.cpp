#include "editor/TesselEditor.h"
#include "editor/x11/XErrorGuard.h"
#include "processor/YNDProcessor.h"

// The processor's window is made here, on the window's side, so that the
// processor's own sources build and read without any of the window's code.
juce::AudioProcessorEditor* YNDProcessor::createEditor()
{
    yndkit::guardXErrors();
    return new TesselEditor (*this);
}
