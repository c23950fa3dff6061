// Main of the tests that drive the plug-in through the VST3 host: a private
// HOME, so the plug-in's window-size setting and preset files land in a folder
// of their own and never in the user's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <ftw.h>
#include <unistd.h>

namespace
{
int removeEntry (const char* path, const struct stat*, int, struct FTW*) { return remove (path); }
} // namespace

int main (int argc, char** argv)
{
    // X authorisation is looked up under HOME: keep the real one reachable.
    if (std::getenv ("XAUTHORITY") == nullptr && std::getenv ("HOME") != nullptr)
        setenv ("XAUTHORITY", (std::string (std::getenv ("HOME")) + "/.Xauthority").c_str(), 1);
    char home[] = "/tmp/yondering-vst3host-home-XXXXXX";
    if (mkdtemp (home) == nullptr)
    {
        std::fprintf (stderr, "cannot make a private HOME folder\n");
        return 1;
    }
    setenv ("HOME", home, 1);
    for (auto* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR" })
        unsetenv (name);

    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();
    nftw (home, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return result;
}
