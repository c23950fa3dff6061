#pragma once

#include <pluginterfaces/vst/ivsthostapplication.h>

namespace vst3host
{
// The host's context handed to the plug-in's initialize: its name, and the
// messages and attribute lists the plug-in asks the host to make.
class HostApplication : public Steinberg::Vst::IHostApplication
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    // Lives as long as the host; the plug-in's references do not count.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;
};
} // namespace vst3host
