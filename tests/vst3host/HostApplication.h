#pragma once

#include <pluginterfaces/vst/ivsthostapplication.h>

namespace vst3host
{
// The host's context handed to the plug-in's factory and to its initialize:
// its name, and the messages and attribute lists the plug-in asks the host to
// make. One for the whole program, as the factory keeps it while the module
// stays loaded.
class HostApplication : public Steinberg::Vst::IHostApplication
{
public:
    // Made on first use; a module opened after that first use is closed
    // before it goes.
    static HostApplication& shared();

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    // Lives as long as the program; the plug-in's references do not count.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;
};
} // namespace vst3host
