#pragma once

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <deque>
#include <utility>
#include <vector>

namespace vst3host
{
// One parameter's points within a block.
class ParamValueQueue : public Steinberg::Vst::IParamValueQueue
{
public:
    explicit ParamValueQueue (Steinberg::Vst::ParamID parameterId) : id (parameterId) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return (Steinberg::int32) points.size(); }
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                            Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                            Steinberg::int32& index) override;

private:
    Steinberg::Vst::ParamID id;
    std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points;
};

// The parameter changes of one block: the host's into the plug-in, or the
// plug-in's out to the host.
class ParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return (Steinberg::int32) queues.size(); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

    // Adds one point at the block's start.
    void add (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);
    // Each parameter's last value, in order of first appearance.
    std::vector<std::pair<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue>> lastValues();
    void clear() { queues.clear(); }

private:
    std::deque<ParamValueQueue> queues; // a deque keeps the queues handed out in place
};
} // namespace vst3host
