#pragma once

#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <functional>
#include <string>
#include <vector>

namespace vst3host
{
// One call of the plug-in's controller on the host.
struct HandlerCall
{
    enum Kind
    {
        beginEdit,
        performEdit,
        endEdit,
        restartComponent,
        notifyUnitSelection,
        notifyProgramListChange
    };
    Kind kind = beginEdit;
    // The parameter of an edit, the flags of a restart, the unit of a selection,
    // the program list of a program list change.
    Steinberg::uint32 id = 0;
    // performEdit: the value. notifyProgramListChange: the program parameter's
    // value that the host read from the controller when the call came.
    double value = 0.0;
    // notifyProgramListChange: the program index the plug-in named.
    Steinberg::int32 programIndex = 0;
    // notifyProgramListChange: the component's saved state when the call came,
    // before the host answered.
    std::string stateAtCall;
};

// The host's component handler, with the unit handler a host offers beside it.
// It records every call in order, and hands each to the host to observe and
// to answer. The plug-in calls it on the host's user-interface thread.
class ComponentHandler : public Steinberg::Vst::IComponentHandler, public Steinberg::Vst::IUnitHandler
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id,
                                               Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

    Steinberg::tresult PLUGIN_API notifyUnitSelection (Steinberg::Vst::UnitID unitId) override;
    Steinberg::tresult PLUGIN_API notifyProgramListChange (Steinberg::Vst::ProgramListID listId,
                                                           Steinberg::int32 programIndex) override;

    // Fills in what the host reads when a call comes, before it is recorded.
    std::function<void (HandlerCall&)> observe;
    // The host's answer to a call, after it is recorded.
    std::function<void (const HandlerCall&)> answer;

    std::vector<HandlerCall> calls;

private:
    Steinberg::tresult take (HandlerCall call);
};
} // namespace vst3host
