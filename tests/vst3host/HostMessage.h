/*
 * Supplies reference-counted objects that a VST3 host hands to a plug-in: a message with an id and
 * the attribute list it carries. Both take their counting from one template, which deletes the
 * object when the last reference goes. The message creates its list on construction and holds one
 * reference to it until its own destruction.
 */
#pragma once

#include <pluginterfaces/vst/ivstattributes.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace vst3host
{
// An object the host creates for the plug-in: it lives as long as anyone holds
// a reference, the creator's first one included.
template <typename Interface>
class Counted : public Interface
{
public:
    // Virtual because release() deletes through this base: the derived destructor must run to free
    // the maps or let go of the message's list.
    virtual ~Counted() = default;

    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override
    {
        // The count is kept in a local because the object, and its counter with it, may be gone by
        // the return. The atomic decrement lets just one caller see zero.
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    // Starts at 1 for the creator, who therefore calls release() without a prior addRef().
    std::atomic<Steinberg::uint32> references { 1 };
};

// The attribute list of a message, created for the plug-in by the host.
class AttributeList : public Counted<Steinberg::Vst::IAttributeList>
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;

    Steinberg::tresult PLUGIN_API setInt (AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult PLUGIN_API getInt (AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult PLUGIN_API setFloat (AttrID id, double value) override;
    Steinberg::tresult PLUGIN_API getFloat (AttrID id, double& value) override;
    Steinberg::tresult PLUGIN_API setString (AttrID id, const Steinberg::Vst::TChar* string) override;
    Steinberg::tresult PLUGIN_API getString (AttrID id, Steinberg::Vst::TChar* string,
                                             Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API setBinary (AttrID id, const void* data, Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API getBinary (AttrID id, const void*& data, Steinberg::uint32& sizeInBytes) override;

private:
    std::map<std::string, Steinberg::int64> ints;
    std::map<std::string, double> floats;
    std::map<std::string, std::u16string> strings;
    std::map<std::string, std::vector<char>> binaries;
};

// A message between the plug-in's component and its controller.
class HostMessage : public Counted<Steinberg::Vst::IMessage>
{
public:
    HostMessage();
    ~HostMessage() override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;

    // The pointer belongs to the message and is good only until the next setMessageID() or the
    // message's end.
    Steinberg::FIDString PLUGIN_API getMessageID() override { return id.c_str(); }
    void PLUGIN_API setMessageID (Steinberg::FIDString newId) override { id = newId != nullptr ? newId : ""; }
    // No reference is added for the caller, who must call addRef() to keep the list beyond the
    // message's life.
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes; }

private:
    std::string id;
    AttributeList* attributes;
};
} // namespace vst3host
