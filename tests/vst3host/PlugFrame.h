#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <functional>

namespace vst3host
{
class RunLoop;

// The host's frame around the plug-in's view: the view asks it for a new size,
// and finds the host's run loop through it.
class PlugFrame : public Steinberg::IPlugFrame
{
public:
    PlugFrame (RunLoop& loop, std::function<void (int width, int height)> resize);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // Resizes the host's windows to the new size, then tells the view.
    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

private:
    RunLoop& runLoop;
    std::function<void (int, int)> resizeWindows;
};
} // namespace vst3host
