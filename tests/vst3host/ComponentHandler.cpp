/*
 * Turns each callback from the plug-in's controller into a HandlerCall and passes it to take,
 * which lets observe complete it, records it and then lets answer react. Fields that a callback
 * does not set keep the defaults of HandlerCall. The plug-in gets kResultOk whatever the two hooks
 * do.
 */
#include "ComponentHandler.h"

namespace vst3host
{
using namespace Steinberg;

tresult PLUGIN_API ComponentHandler::queryInterface (const TUID iid, void** obj)
{
    // Both bases derive from FUnknown, so the cast must name one of them to be unambiguous.
    QUERY_INTERFACE (iid, obj, FUnknown::iid, Vst::IComponentHandler)
    QUERY_INTERFACE (iid, obj, Vst::IComponentHandler::iid, Vst::IComponentHandler)
    QUERY_INTERFACE (iid, obj, Vst::IUnitHandler::iid, Vst::IUnitHandler)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API ComponentHandler::beginEdit (Vst::ParamID id) { return take ({ HandlerCall::beginEdit, id }); }

tresult PLUGIN_API ComponentHandler::performEdit (Vst::ParamID id, Vst::ParamValue valueNormalized)
{
    return take ({ HandlerCall::performEdit, id, valueNormalized });
}

tresult PLUGIN_API ComponentHandler::endEdit (Vst::ParamID id) { return take ({ HandlerCall::endEdit, id }); }

tresult PLUGIN_API ComponentHandler::restartComponent (int32 flags)
{
    return take ({ HandlerCall::restartComponent, (uint32) flags });
}

tresult PLUGIN_API ComponentHandler::notifyUnitSelection (Vst::UnitID unitId)
{
    return take ({ HandlerCall::notifyUnitSelection, (uint32) unitId });
}

tresult PLUGIN_API ComponentHandler::notifyProgramListChange (Vst::ProgramListID listId, int32 programIndex)
{
    return take ({ HandlerCall::notifyProgramListChange, (uint32) listId, 0.0, programIndex });
}

tresult ComponentHandler::take (HandlerCall call)
{
    if (observe)
        observe (call);
    // Recorded before answer runs, so calls the plug-in makes from inside the answer come later in
    // the list.
    calls.push_back (call);
    // The answer may make the plug-in call again: it gets a copy.
    if (answer)
        answer (call);
    return kResultOk;
}
} // namespace vst3host
