/*
 * Writes each input to a temporary preset file, loads it into one processor kept for the whole
 * run, and aborts when a rule is broken.
 */
#include "FuzzSupport.h"

#include "processor/PresetFiles.h"

// Preset files from outside: a file that fails a check changes nothing; one
// that passes loads without touching "bypass" and leaves a sound processor.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    yndfuzz::initialiseJuce();
    yndfuzz::serveMessages();
    static const juce::File file = juce::File::createTempFile (".yonderingpreset");
    file.replaceWithData (data, size);

    static auto* p = new YNDProcessor();
    // Taken once, before any input is loaded, and restored on each run so that settings from one
    // input do not carry into the next.
    static const auto baseline = yndfuzz::savedState (*p);
    p->setStateInformation (baseline.getData(), (int) baseline.getSize());
    p->apvts.getParameter ("bypass")->setValueNotifyingHost (1.0f);
    p->userPresetName = "Before";
    // Captured after bypass and the name are set, as a rejected file must leave exactly this
    // state.
    const auto before = yndfuzz::savedState (*p);

    const auto checked = ynd::readPresetFile (file);
    const auto loaded = ynd::loadPresetFile (*p, file);
    // Checking a file and loading it must reach the same verdict with the same message.
    YND_FUZZ_CHECK (checked.ok == loaded.ok && checked.message == loaded.message);
    YND_FUZZ_CHECK (loaded.ok == loaded.message.isEmpty());
    if (! loaded.ok)
    {
        YND_FUZZ_CHECK (yndfuzz::savedState (*p) == before);
        YND_FUZZ_CHECK (p->userPresetName == "Before");
    }
    else
    {
        YND_FUZZ_CHECK (p->userPresetName == file.getFileNameWithoutExtension());
    }
    YND_FUZZ_CHECK (p->apvts.getParameter ("bypass")->getValue() == 1.0f);
    yndfuzz::checkInvariants (*p);
    return 0;
}
