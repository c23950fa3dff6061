// The fingerprint tests are also run with GLIBC_TUNABLES set so that glibc picks the
// sin and pow routines of a processor without FMA. This test shows that the setting
// takes effect here: on a processor with FMA the two sets of routines give different
// last bits for some arguments, so a sweep hashed in this process and in a child
// started with the setting must differ.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
std::uint64_t hashOfSweep()
{
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < 200000; ++i)
    {
        volatile double x = 0.1 + i * 0.00037;
        const double y = std::sin (x) + std::pow (x, 0.6169);
        std::uint64_t bits;
        std::memcpy (&bits, &y, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    return hash;
}

// Runs this program again with the extra environment entry; returns the child's hash.
std::string hashFromChild (const char* self, const char* extraEnvironment)
{
    int pipeEnds[2];
    if (pipe (pipeEnds) != 0)
        return {};

    std::vector<char*> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp (*e, "GLIBC_TUNABLES=", 15) != 0)
            environment.push_back (*e);
    environment.push_back (const_cast<char*> (extraEnvironment));
    environment.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);

    char* arguments[] = { const_cast<char*> (self), const_cast<char*> ("--print-hash"), nullptr };
    pid_t child = 0;
    const int spawned = posix_spawn (&child, self, &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy (&actions);
    close (pipeEnds[1]);

    std::string output;
    char buffer[64];
    for (ssize_t n; spawned == 0 && (n = read (pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append (buffer, (size_t) n);
    close (pipeEnds[0]);
    if (spawned == 0)
        waitpid (child, nullptr, 0);
    return output;
}

const char* programPath = nullptr;
} // namespace

TEST (LibmVariant, WithoutFmaSettingSelectsOtherRoutines)
{
    if (! __builtin_cpu_supports ("fma"))
        GTEST_SKIP() << "this processor has no FMA: both runs use the same routines";

    const char* setting = std::getenv ("YND_WITHOUT_FMA");
    ASSERT_NE (setting, nullptr) << "run through ctest, which names the setting";

    const auto here = std::to_string (hashOfSweep()) + "\n";
    const auto child = hashFromChild (programPath, setting);
    ASSERT_FALSE (child.empty()) << "the child run printed nothing";
    EXPECT_NE (here, child) << "GLIBC_TUNABLES did not change glibc's sin and pow routines";
}

int main (int argc, char** argv)
{
    if (argc > 1 && std::strcmp (argv[1], "--print-hash") == 0)
    {
        std::printf ("%llu\n", (unsigned long long) hashOfSweep());
        return 0;
    }
    programPath = "/proc/self/exe";
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
