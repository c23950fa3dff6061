#pragma once

#include <cstdint>

namespace Steinberg
{
class FUnknown;
namespace Vst
{
class IUnitHandler;
}
} // namespace Steinberg

namespace ynd
{
// The VST3 host's unit handler, reached through the component handler that the
// host gives the edit controller. Some hosts (Ardour) show the program by name
// and follow the plug-in only when it says that its program list changed; this
// says so. The host hands its handler over while it connects the controller to
// the processor, before any window exists; the window's actions use it later,
// on the message thread. Without a host that offers the interface (another
// host, a test of the shared code), nothing is told.
class HostUnitHandler
{
public:
    HostUnitHandler() = default;
    ~HostUnitHandler();
    HostUnitHandler (const HostUnitHandler&) = delete;
    HostUnitHandler& operator= (const HostUnitHandler&) = delete;

    // Takes the host's component handler (null lets go of it), keeping a
    // reference to its unit handler while it has one.
    void take (Steinberg::FUnknown* componentHandler);

    // Tells the host that the program at this index is now the one in force.
    void notifyProgramChosen (int programIndex);

    // The ID of the one program list, as JUCE's VST3 wrapper reports it: the ID
    // of its program parameter, 'prst'.
    static constexpr int32_t programListId = 0x70727374;

private:
    void release();

    Steinberg::Vst::IUnitHandler* unitHandler = nullptr;
};
} // namespace ynd
