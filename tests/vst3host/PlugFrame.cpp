/*
 * Answers a view's resize requests through the callback it was given, and hands out the host's run
 * loop on request.
 */
#include "PlugFrame.h"

#include "RunLoop.h"

namespace vst3host
{
using namespace Steinberg;

PlugFrame::PlugFrame (RunLoop& loop, std::function<void (int, int)> resize)
    : runLoop (loop), resizeWindows (std::move (resize))
{
}

tresult PLUGIN_API PlugFrame::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, IPlugFrame)
    QUERY_INTERFACE (iid, obj, IPlugFrame::iid, IPlugFrame)
    if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
    {
        *obj = static_cast<Linux::IRunLoop*> (&runLoop);
        // The run loop is a separate object, not a base of this class, hence the explicit branch.
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API PlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;
    resizeWindows (newSize->getWidth(), newSize->getHeight());
    ViewRect current;
    // A view that already reports the new size is not told again; one that cannot report its size
    // is.
    if (view->getSize (&current) != kResultOk || current.getWidth() != newSize->getWidth()
        || current.getHeight() != newSize->getHeight())
        view->onSize (newSize);
    return kResultTrue;
}
} // namespace vst3host
