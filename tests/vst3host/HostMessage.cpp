/*
 * Stores a message's attributes by id and hands them back to whoever holds the message. Each value
 * type has its own map, so one id may hold an integer, a float, a string and a block of bytes side
 * by side, and a getter sees only what the setter of its type stored. A setter replaces an earlier
 * value, and a getter answers kResultFalse for an id not yet set.
 */
#include "HostMessage.h"

#include <cstring>

namespace vst3host
{
using namespace Steinberg;

namespace
{
// On a missing id the caller's value is left as it was, so the result code must be checked first.
template <typename Value>
tresult lookUp (const std::map<std::string, Value>& values, const char* id, Value& value)
{
    const auto found = values.find (id);
    if (found == values.end())
        return kResultFalse;
    value = found->second;
    return kResultOk;
}
} // namespace

tresult PLUGIN_API AttributeList::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, Vst::IAttributeList)
    QUERY_INTERFACE (iid, obj, Vst::IAttributeList::iid, Vst::IAttributeList)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API AttributeList::setInt (AttrID id, int64 value)
{
    ints[id] = value;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getInt (AttrID id, int64& value) { return lookUp (ints, id, value); }

tresult PLUGIN_API AttributeList::setFloat (AttrID id, double value)
{
    floats[id] = value;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getFloat (AttrID id, double& value) { return lookUp (floats, id, value); }

tresult PLUGIN_API AttributeList::setString (AttrID id, const Vst::TChar* string)
{
    strings[id] = string != nullptr ? std::u16string (reinterpret_cast<const char16_t*> (string)) : u"";
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getString (AttrID id, Vst::TChar* string, uint32 sizeInBytes)
{
    const auto found = strings.find (id);
    if (found == strings.end() || sizeInBytes < sizeof (Vst::TChar))
        return kResultFalse;
    // The size is in bytes, with room kept for the terminator: 8 bytes hold four characters, so at
    // most three are copied. The check above stops the subtraction wrapping below zero. A longer
    // string is cut and still gives kResultOk.
    const auto count = std::min<size_t> (found->second.size(), sizeInBytes / sizeof (Vst::TChar) - 1);
    std::memcpy (string, found->second.data(), count * sizeof (Vst::TChar));
    string[count] = 0;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::setBinary (AttrID id, const void* data, uint32 sizeInBytes)
{
    const auto* bytes = static_cast<const char*> (data);
    binaries[id].assign (bytes, bytes + sizeInBytes);
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getBinary (AttrID id, const void*& data, uint32& sizeInBytes)
{
    const auto found = binaries.find (id);
    if (found == binaries.end())
        return kResultFalse;
    // The caller gets a pointer into the map's own storage, good only until this id is set again
    // or the list is destroyed.
    data = found->second.data();
    sizeInBytes = (uint32) found->second.size();
    return kResultOk;
}

HostMessage::HostMessage() : attributes (new AttributeList()) {}

// Gives up only the message's own reference: a list that someone else has called addRef on
// outlives the message.
HostMessage::~HostMessage() { attributes->release(); }

tresult PLUGIN_API HostMessage::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, Vst::IMessage)
    QUERY_INTERFACE (iid, obj, Vst::IMessage::iid, Vst::IMessage)
    *obj = nullptr;
    return kNoInterface;
}
} // namespace vst3host
