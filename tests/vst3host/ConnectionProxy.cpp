/*
 * Relays messages one way, from the source given at construction to the destination given to
 * connect; replies need a second proxy facing the other way. The source is referenced for the
 * proxy's whole life, the destination only while connected.
 */
#include "ConnectionProxy.h"

namespace vst3host
{
using namespace Steinberg;

ConnectionProxy::ConnectionProxy (Vst::IConnectionPoint* src) : source (src) { source->addRef(); }

ConnectionProxy::~ConnectionProxy()
{
    // The proxy's reference counting does not keep it alive, so the source must let go of it here.
    if (destination != nullptr)
        disconnect (destination);
    source->release();
}

tresult PLUGIN_API ConnectionProxy::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, Vst::IConnectionPoint)
    QUERY_INTERFACE (iid, obj, Vst::IConnectionPoint::iid, Vst::IConnectionPoint)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API ConnectionProxy::connect (Vst::IConnectionPoint* other)
{
    if (other == nullptr || destination != nullptr)
        return kInvalidArgument;
    destination = other;
    destination->addRef();
    // The destination is already set, so a message sent from within this call gets through.
    const auto result = source->connect (this);
    if (result != kResultOk)
    {
        destination->release();
        destination = nullptr;
    }
    return result;
}

tresult PLUGIN_API ConnectionProxy::disconnect (Vst::IConnectionPoint* other)
{
    if (other == nullptr || other != destination)
        return kInvalidArgument;
    source->disconnect (this);
    destination->release();
    destination = nullptr;
    return kResultOk;
}

tresult PLUGIN_API ConnectionProxy::notify (Vst::IMessage* message)
{
    return destination != nullptr ? destination->notify (message) : kResultFalse;
}
} // namespace vst3host
