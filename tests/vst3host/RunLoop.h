#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <functional>
#include <vector>

namespace vst3host
{
// The host's run loop as a Linux VST3 plug-in sees it: the plug-in registers
// its file descriptors and timers, and the host calls it back on its own
// (the user-interface) thread when a descriptor is readable or a timer is due.
// JUCE's wrapper then runs its whole message loop on the host's thread.
class RunLoop : public Steinberg::Linux::IRunLoop
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    // Waits at most timeoutMs for a registered descriptor or hostFd (the host's
    // own X connection) to become readable; then serves the host's own events,
    // then calls the handlers of the readable descriptors and the timers that
    // are due. The host's events go first, as a GLib main loop dispatches
    // GTK's event source, made at start-up, before sources of the same
    // priority added later (the plug-in's): when a window manager's focus
    // request and a click arrive together, the host takes the focus first and
    // the plug-in's window can take it on the click.
    void runOnce (int timeoutMs, int hostFd, const std::function<void()>& serveHostEvents);

private:
    using Clock = std::chrono::steady_clock;
    struct Handler
    {
        Steinberg::Linux::IEventHandler* handler;
        Steinberg::Linux::FileDescriptor fd;
    };
    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    void runDueTimers();

    std::vector<Handler> handlers;
    std::vector<Timer> timers;
};
} // namespace vst3host
