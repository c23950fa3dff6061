/*
 * Holds a block's parameter changes as one queue of points per parameter. Writers reach a queue
 * through addParameterData, which finds or creates it, then append with addPoint; lastValues
 * reduces each queue to its final point.
 */
#include "ParameterChanges.h"

namespace vst3host
{
using namespace Steinberg;

tresult PLUGIN_API ParamValueQueue::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, Vst::IParamValueQueue)
    QUERY_INTERFACE (iid, obj, Vst::IParamValueQueue::iid, Vst::IParamValueQueue)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    // Also refuses -1, which lastValues asks for when a queue is empty.
    if (index < 0 || index >= (int32) points.size())
        return kResultFalse;
    sampleOffset = points[(size_t) index].first;
    value = points[(size_t) index].second;
    return kResultTrue;
}

tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    // Points stay in the order they were added, not sorted by offset, so the last point is the
    // latest added.
    index = (int32) points.size();
    points.emplace_back (sampleOffset, value);
    return kResultTrue;
}

tresult PLUGIN_API ParameterChanges::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, Vst::IParameterChanges)
    QUERY_INTERFACE (iid, obj, Vst::IParameterChanges::iid, Vst::IParameterChanges)
    *obj = nullptr;
    return kNoInterface;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    return index >= 0 && index < (int32) queues.size() ? &queues[(size_t) index] : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    // An id already present gets its existing queue back, which keeps one queue per parameter.
    for (size_t i = 0; i < queues.size(); ++i)
        if (queues[i].getParameterId() == id)
        {
            index = (int32) i;
            return &queues[i];
        }
    index = (int32) queues.size();
    return &queues.emplace_back (id);
}

void ParameterChanges::add (Vst::ParamID id, Vst::ParamValue value)
{
    int32 index = 0;
    // index receives the queue's place, then the point's; neither is used. Adding 0.2 and then 0.5
    // for one id gives one queue with two points at offset 0.
    addParameterData (id, index)->addPoint (0, value, index);
}

std::vector<std::pair<Vst::ParamID, Vst::ParamValue>> ParameterChanges::lastValues()
{
    std::vector<std::pair<Vst::ParamID, Vst::ParamValue>> result;
    for (auto& queue : queues)
    {
        int32 offset = 0;
        Vst::ParamValue value = 0;
        // A queue without points is left out of the result.
        if (queue.getPoint (queue.getPointCount() - 1, offset, value) == kResultTrue)
            result.emplace_back (queue.getParameterId(), value);
    }
    return result;
}
} // namespace vst3host
