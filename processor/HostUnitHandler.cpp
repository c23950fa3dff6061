#include "processor/HostUnitHandler.h"

#include <pluginterfaces/vst/ivstunits.h>

// The wrapper numbers its program parameter, and with it the program list, by
// the parameters' order instead when legacy parameter IDs are forced.
#if JUCE_FORCE_USE_LEGACY_PARAM_IDS
 #error "HostUnitHandler::programListId assumes JUCE's VST3 parameter IDs"
#endif

namespace ynd
{
HostUnitHandler::~HostUnitHandler() { release(); }

void HostUnitHandler::take (Steinberg::FUnknown* componentHandler)
{
    release();
    if (componentHandler == nullptr)
        return;
    // The SDK's inline copy of the interface ID: the plug-in's shared code
    // links none of the SDK's interface-ID definitions.
    void* found = nullptr;
    if (componentHandler->queryInterface (Steinberg::Vst::IUnitHandler_iid, &found) == Steinberg::kResultOk)
        unitHandler = static_cast<Steinberg::Vst::IUnitHandler*> (found);
}

void HostUnitHandler::notifyProgramChosen (int programIndex)
{
    // The answer is of no use: a host that does not follow the call (JUCE's own
    // host may assert in its debug builds and refuse it) keeps what it shows.
    if (unitHandler != nullptr)
        unitHandler->notifyProgramListChange (programListId, programIndex);
}

void HostUnitHandler::release()
{
    if (unitHandler != nullptr)
        unitHandler->release();
    unitHandler = nullptr;
}
} // namespace ynd
