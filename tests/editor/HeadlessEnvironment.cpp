// Every editor test process runs with a HOME of its own, made before JUCE
// starts, so that nothing a test opens reaches the user's real files. With no
// display named, JUCE would try display :0, which may be someone else's
// server; the tests render into images and need none.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
std::string home;

const bool environmentReplaced = [] {
    std::string pattern = "/tmp/yondering-editor-test-XXXXXX";
    if (mkdtemp (pattern.data()) == nullptr)
        std::abort();
    home = pattern;
    std::atexit ([] {
        std::error_code ignored;
        std::filesystem::remove_all (home, ignored);
    });
    setenv ("HOME", pattern.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (pattern + "/.config").c_str(), 1);
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == '\0')
        setenv ("DISPLAY", ":65432", 1);
    return true;
}();
} // namespace
