/*
 * Loads a plug-in bundle's library and fetches its factory. A failed step leaves its reason in
 * failure and the factory null; the destructor undoes just the steps that succeeded.
 */
#include "Module.h"

#include <dlfcn.h>

#include <map>

namespace vst3host
{
namespace
{
// <bundle>/Contents/x86_64-linux/<bundle's name without .vst3>.so
std::string libraryPath (const std::string& bundlePath)
{
    // For example, "/a/Foo.vst3/" gives "/a/Foo.vst3/Contents/x86_64-linux/Foo.so".
    auto bundle = bundlePath;
    while (! bundle.empty() && bundle.back() == '/')
        bundle.pop_back();
    auto name = bundle.substr (bundle.find_last_of ('/') + 1);
    if (name.size() > 5 && name.compare (name.size() - 5, 5, ".vst3") == 0)
        name.resize (name.size() - 5);
    return bundle + "/Contents/x86_64-linux/" + name + ".so";
}
} // namespace

Module::Module (const std::string& bundlePath)
{
    const auto path = libraryPath (bundlePath);
    // RTLD_NOW makes unresolved functions fail here and not at a later call.
    library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        failure = "cannot open " + path + ": " + dlerror();
        return;
    }
    using Entry = bool (*) (void*);
    // A library without ModuleEntry is accepted; only one that returns false is refused.
    if (auto entry = reinterpret_cast<Entry> (dlsym (library, "ModuleEntry")))
    {
        if (! entry (library))
        {
            failure = "ModuleEntry refused";
            return;
        }
        entered = true;
    }
    using GetFactory = Steinberg::IPluginFactory* (*) ();
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (library, "GetPluginFactory"));
    pluginFactory = getFactory != nullptr ? getFactory() : nullptr;
    if (pluginFactory == nullptr)
        failure = "no plug-in factory in " + path;
}

std::shared_ptr<Module> Module::shared (const std::string& bundlePath)
{
    static std::map<std::string, std::shared_ptr<Module>> opened;
    // Keyed by the path as written. A module that failed to open is kept too, so later calls get
    // the same error without another try.
    auto& module = opened[bundlePath];
    if (module == nullptr)
        module = std::make_shared<Module> (bundlePath);
    return module;
}

Module::~Module()
{
    // The factory's code lives in the library, so it must be released before dlclose.
    if (pluginFactory != nullptr)
        pluginFactory->release();
    using Exit = bool (*)();
    if (entered)
        if (auto exit = reinterpret_cast<Exit> (dlsym (library, "ModuleExit")))
            exit();
    if (library != nullptr)
        dlclose (library);
}
} // namespace vst3host
