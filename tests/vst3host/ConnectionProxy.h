#pragma once

#include <pluginterfaces/vst/ivstmessage.h>

namespace vst3host
{
// Stands between the component and the controller, as Ardour's host does: each
// side is connected to a proxy that hands its messages on to the other side, so
// neither side sees the other's object.
class ConnectionProxy : public Steinberg::Vst::IConnectionPoint
{
public:
    explicit ConnectionProxy (Steinberg::Vst::IConnectionPoint* source);
    ~ConnectionProxy();
    ConnectionProxy (const ConnectionProxy&) = delete;
    ConnectionProxy& operator= (const ConnectionProxy&) = delete;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // Connects the source to this proxy, which then delivers to other.
    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;

private:
    Steinberg::Vst::IConnectionPoint* source;
    Steinberg::Vst::IConnectionPoint* destination = nullptr;
};
} // namespace vst3host
