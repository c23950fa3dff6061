// Every preset test runs with HOME in a fresh temporary folder, set before
// anything reads it, so the presets folder (Documents/Halvern/Yondering/Presets
// under HOME) and the window-scale settings never touch the user's own files.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
struct TemporaryHome
{
    TemporaryHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ynd-presets-home-XXXXXX").string();
        if (mkdtemp (pattern.data()) == nullptr)
            std::abort();
        folder = pattern;
        setenv ("HOME", folder.c_str(), 1);
    }

    ~TemporaryHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }

    std::string folder;
};

const TemporaryHome home;
} // namespace
