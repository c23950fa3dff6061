/*
 * Pins down the text rules the updater depends on: reading, comparing and printing versions,
 * finding the version in an operating system's name, and deciding which download addresses are
 * acceptable. Each test walks a table of inputs with expected results and names the failing input
 * in its message. Versions are lists of numbers, and std::nullopt stands for text that does not
 * read as one. The comparison and printing rules carry over to the system version, which has the
 * same type.
 */
#include "update/UpdateUrlRule.h"
#include "update/Version.h"

#include <gtest/gtest.h>

using namespace halvern::update;

namespace
{
struct ParseCase
{
    const char* text;
    std::optional<Version> expected;
};

TEST (ParseVersion, ReadsAndRefuses)
{
    // Accepted are one to four parts of digits, each up to 999999, with an optional single v or V
    // directly before them and blanks around the whole. Leading zeros are dropped, so 007.1 reads
    // as 7.1. A missing part, a fifth part or any other character refuses the whole text; nothing
    // is read halfway.
    const std::vector<ParseCase> cases{
        { "1", Version{ 1 } },
        { "1.0.0", Version{ 1, 0, 0 } },
        { "v1", Version{ 1 } },
        { "v2.0", Version{ 2, 0 } },
        { "  V1.2.3.4 \t", Version{ 1, 2, 3, 4 } },
        { "10.0.19045", Version{ 10, 0, 19045 } },
        { "007.1", Version{ 7, 1 } },
        { "999999", Version{ 999999 } },
        { "1000000", std::nullopt },
        { "", std::nullopt },
        { "   ", std::nullopt },
        { "v", std::nullopt },
        { ".1", std::nullopt },
        { "1.", std::nullopt },
        { "1..2", std::nullopt },
        { "1.2.3.4.5", std::nullopt },
        { "1.0-beta", std::nullopt },
        { "v 1.0", std::nullopt },
        { "vv1", std::nullopt },
        { "1.2a", std::nullopt },
        { "-1", std::nullopt },
    };

    // The quotes keep empty and blank texts visible in a failure message.
    for (auto& c : cases)
        EXPECT_EQ (parseVersion (c.text), c.expected) << "text: '" << c.text << "'";
}

struct CompareCase
{
    Version a, b;
    // The sign of a against b: -1 for older, 0 for equal, 1 for newer.
    int expected;
};

TEST (CompareVersions, OrdersWithMissingPartsAsZero)
{
    const std::vector<CompareCase> cases{
        { { 1, 2 }, { 1, 2, 0, 0 }, 0 },     { { 1 }, { 1, 0, 0 }, 0 },  { { 2 }, { 1, 99, 99 }, 1 },
        { { 1, 0, 1 }, { 1, 1 }, -1 },       { { 1, 10 }, { 1, 9 }, 1 }, { { 1, 0, 0, 1 }, { 1, 0, 0 }, 1 },
        { { 1, 0, 0 }, { 1, 0, 0, 1 }, -1 },
    };

    for (auto& c : cases)
        EXPECT_EQ (compareVersions (c.a, c.b), c.expected)
            << versionToString (c.a) << " against " << versionToString (c.b);
}

TEST (VersionToString, PrintsDecimalParts)
{
    // Printing drops the v and leading zeros but keeps the number of parts: 1.0.0 does not shrink
    // to 1, although the two compare as equal.
    const std::vector<std::pair<const char*, const char*>> cases{
        { "v01.2", "1.2" }, { "1.0.0", "1.0.0" }, { "007.000.1.999999", "7.0.1.999999" }, { "3", "3" }
    };

    // The result of parseVersion() is dereferenced unchecked, so only texts that read as versions
    // belong in this table.
    for (auto& [text, printed] : cases)
        EXPECT_EQ (versionToString (*parseVersion (text)), printed) << text;
}

TEST (OperatingSystemVersion, ReadsTheLastWordStartingWithADigit)
{
    // Words that do not start with a digit are passed over, so Catalina is skipped and 10.15 is
    // found. Without such a word there is no version.
    const std::vector<std::pair<const char*, std::optional<Version>>> cases{
        { "Windows 11", Version{ 11 } },
        { "Windows 10", Version{ 10 } },
        { "Windows 8.1", Version{ 8, 1 } },
        { "Windows 7", Version{ 7 } },
        { "Windows Vista", std::nullopt },
        { "Unknown OS", std::nullopt },
        { "Mac OSX 10.15 Catalina", Version{ 10, 15 } },
        { "Linux 6.1.0-13-amd64", std::nullopt }, // the word found does not read; no earlier word is tried
        { "", std::nullopt },
    };

    for (auto& [name, expected] : cases)
        EXPECT_EQ (versionFromSystemName (name), expected) << name;

    // The outcome depends on the machine running the test, so it is compared with the same reading
    // of the name JUCE reports and not with a fixed version.
    EXPECT_EQ (operatingSystemVersion(), versionFromSystemName (juce::SystemStats::getOperatingSystemName()));
}

struct UrlCase
{
    const char* url;
    bool allowLocalHttp;
    bool accepted;
};

TEST (IsAcceptableUpdateUrl, AcceptsOnlyHttpsOnListedHostsOrLocalHttp)
{
    const juce::StringArray hosts{ "downloads.example.com" };
    const std::vector<UrlCase> cases{
        { "https://downloads.example.com/y.exe", false, true },
        { "https://DOWNLOADS.Example.COM/y.exe", false, true },
        { "https://downloads.example.com:443/y.exe", false, true },
        { "https://downloads.example.com", false, true },
        { "https://downloads.example.com?x=1", false, true },
        { "https://downloads.example.com#top", false, true },
        { "https://downloads.example.com:8443/y.exe", false, false },
        { "https://downloads.example.com:/y.exe", false, false },
        { "https://downloads.example.com:44a/y.exe", false, false },
        { "https://user@downloads.example.com/y.exe", false, false },
        { "https://downloads.example.com\\@evil.com/y.exe", false, false },
        { "https://downloads.example.com%2e/y.exe", false, false },
        { "https://downloads.example.com/y file.exe", false, false },
        { "https://downloads.example.com/y.exe\n", false, false },
        { "https://downloads.example.com/y\t.exe", false, false },
        { "https://downloads.example.com/y\r.exe", false, false },
        { "HTTPS://downloads.example.com/y.exe", false, false },
        { "http://downloads.example.com/y.exe", false, false },
        { "https://other.example.com/y.exe", false, false },
        { "https://downloads.example.com.evil.com/y.exe", false, false },
        { "https:///y.exe", false, false },
        { "https://:443/y.exe", false, false },
        { "ftp://downloads.example.com/y.exe", false, false },
        { "downloads.example.com/y.exe", false, false },
        { "", false, false },
        { "http://localhost/y.exe", false, false },
        { "http://localhost/y.exe", true, true },
        { "http://localhost:8080/y.exe", true, true },
        { "http://LOCALHOST:8080/y.exe", true, true },
        { "http://127.0.0.1:5000/y.exe", true, true },
        { "http://127.0.0.1/y.exe", true, true },
        { "http://127.0.0.1:/y.exe", true, false },
        { "http://downloads.example.com/y.exe", true, false },
        { "http://127.0.0.2/y.exe", true, false },
        { "https://downloads.example.com/y.exe", true, true },
        { "https://localhost/y.exe", true, false },
    };

    for (auto& c : cases)
        EXPECT_EQ (isAcceptableUpdateUrl (c.url, hosts, c.allowLocalHttp), c.accepted)
            << c.url << (c.allowLocalHttp ? " (local http allowed)" : "");
}

TEST (IsAcceptableUpdateUrl, UpperCaseListEntryNeverMatches)
{
    // List entries have to be lower case. The second line shows that even an identically spelled
    // address does not match, as it would if both were compared as written. An empty list accepts
    // no https host.
    EXPECT_FALSE (isAcceptableUpdateUrl ("https://downloads.example.com/y.exe", { "Downloads.example.com" }, false));
    EXPECT_FALSE (isAcceptableUpdateUrl ("https://Downloads.example.com/y.exe", { "Downloads.example.com" }, false));
    EXPECT_FALSE (isAcceptableUpdateUrl ("https://downloads.example.com/y.exe", {}, false));
}
} // namespace
