// The built VST3 module names the maker's web site in its factory info, the
// same address the editor's About box and Help key use.
#include <gtest/gtest.h>

#include "pluginterfaces/base/ipluginbase.h"

#include <dlfcn.h>

namespace
{
TEST (FactoryWebsite, FactoryInfoCarriesTheMakersWebSite)
{
    void* module = dlopen (YND_BUNDLE_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (module, nullptr) << dlerror();

    using Entry = bool (*) (void*);
    using Exit = bool (*)();
    using GetFactory = Steinberg::IPluginFactory* (*) ();
    auto entry = reinterpret_cast<Entry> (dlsym (module, "ModuleEntry"));
    auto exit = reinterpret_cast<Exit> (dlsym (module, "ModuleExit"));
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
    ASSERT_NE (getFactory, nullptr);
    if (entry != nullptr)
        ASSERT_TRUE (entry (module));

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);
    Steinberg::PFactoryInfo info;
    EXPECT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "Halvern");
    EXPECT_STREQ (info.url, YND_MAKER_WEBSITE);
    factory->release();

    if (exit != nullptr)
        exit();
    dlclose (module);
}
} // namespace
