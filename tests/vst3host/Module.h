#pragma once

#include <pluginterfaces/base/ipluginbase.h>

#include <memory>
#include <string>

namespace vst3host
{
// A VST3 bundle's shared library, opened as a Linux host opens it: dlopen,
// ModuleEntry, GetPluginFactory; ModuleExit and dlclose when it goes.
class Module
{
public:
    explicit Module (const std::string& bundlePath);
    ~Module();
    Module (const Module&) = delete;
    Module& operator= (const Module&) = delete;

    // The bundle's module, opened on first use and kept open until the program
    // ends, as hosts keep a plug-in's library loaded while instances come and go.
    static std::shared_ptr<Module> shared (const std::string& bundlePath);

    // Null (with a reason) when the bundle could not be opened.
    Steinberg::IPluginFactory* factory() const { return pluginFactory; }
    const std::string& error() const { return failure; }

private:
    void* library = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
    std::string failure;
};
} // namespace vst3host
