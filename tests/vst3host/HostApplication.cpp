/*
 * Gives the plug-in one shared context object that names the host and creates messages and
 * attribute lists on request. A request for anything else gets a null pointer and kResultFalse.
 */
#include "HostApplication.h"

#include "HostMessage.h"

namespace vst3host
{
using namespace Steinberg;

HostApplication& HostApplication::shared()
{
    static HostApplication application;
    return application;
}

tresult PLUGIN_API HostApplication::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, Vst::IHostApplication)
    QUERY_INTERFACE (iid, obj, Vst::IHostApplication::iid, Vst::IHostApplication)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API HostApplication::getName (Vst::String128 name)
{
    const char16_t text[] = u"Yondering test host";
    // The array's size includes the closing zero, so 19 characters and the terminator make 20
    // units, well within the 128 of a String128.
    for (size_t i = 0; i < sizeof (text) / sizeof (text[0]); ++i)
        name[i] = (Vst::TChar) text[i];
    return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance (TUID cid, TUID iid, void** obj)
{
    // The class and the interface asked for must both be the same id; a mixed pair is refused.
    const auto wants = [&] (const FUID& id) {
        return FUnknownPrivate::iidEqual (cid, id) && FUnknownPrivate::iidEqual (iid, id);
    };
    if (wants (Vst::IMessage::iid))
    {
        *obj = static_cast<Vst::IMessage*> (new HostMessage());
        return kResultOk;
    }
    if (wants (Vst::IAttributeList::iid))
    {
        *obj = static_cast<Vst::IAttributeList*> (new AttributeList());
        return kResultOk;
    }
    *obj = nullptr;
    return kResultFalse;
}
} // namespace vst3host
