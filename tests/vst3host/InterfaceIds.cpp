// The interface IDs of the view interfaces; the SDK's own files define the others.
#include <pluginterfaces/gui/iplugview.h>

namespace Steinberg
{
DEF_CLASS_IID (IPlugView)
DEF_CLASS_IID (IPlugFrame)
DEF_CLASS_IID (Linux::IRunLoop)
DEF_CLASS_IID (Linux::IEventHandler)
DEF_CLASS_IID (Linux::ITimerHandler)
} // namespace Steinberg
