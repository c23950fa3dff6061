/*
 * Exercises parseManifest: the tests build manifest text, mostly sign it with a test key, and
 * check the code, message and fields that come back. The code tells which layer refused the text:
 * 1 for the envelope or its base64 payload, 2 for a missing signature, 3 for a signature that is
 * malformed or does not verify, 4 for the signed content, and 0 for success. Failure rows
 * generally damage one thing and leave the rest valid, so that the expected code belongs to that
 * damage.
 */
#include "TestManifests.h"

#include "update/Manifest.h"

#include <gtest/gtest.h>

using namespace halvern::update;
using namespace halvern::update::test;

namespace
{
// gtest builds a fresh fixture for each test, and with it a key; parse() checks against the public
// half of that same key.
class ManifestTest : public ::testing::Test
{
public:
    // Public because a lambda in the envelope table reaches the key through a reference to
    // ManifestTest, which protected access would not allow.
    TestKey key = TestKey::make();

    Manifest parse (const juce::String& text, bool allowLocalHttp = false) const
    {
        return parseManifest (text, key.publicKey, allowLocalHttp);
    }

    // A failure is a fresh record: its code and message and nothing else.
    static void expectFailure (const Manifest& m, int code, const juce::String& message, const char* name)
    {
        EXPECT_EQ (m.code, code) << name;
        EXPECT_EQ (m.message, message) << name;
        EXPECT_TRUE (m.issued.isEmpty() && m.allowedHosts.isEmpty() && m.products.empty()) << name;
    }

    // sign() covers the format tag along with the payload, and works on the payload's own bytes,
    // not on their base64 text. The result belongs with validPayloadBase64(), since both start
    // from validPayload(); if only one changed, envelopes built from the pair would no longer
    // verify.
    juce::String validSignature() const { return base64 (key.sign (utf8 (validPayload()))); }
    juce::String validPayloadBase64() const { return base64 (utf8 (validPayload())); }
};

TEST_F (ManifestTest, ReadsAValidManifest)
{
    const auto m = parse (signedManifest (key, validPayload()));

    // Stops the test on failure, since a refused manifest has no products and the at() calls below
    // would throw.
    ASSERT_EQ (m.code, 0) << m.message;
    EXPECT_TRUE (m.message.isEmpty());
    EXPECT_EQ (m.issued, "2026-12-01");
    EXPECT_EQ (m.allowedHosts, juce::StringArray{ testHost });
    ASSERT_EQ (m.products.size(), 1u);

    const auto& release = m.products.at ("Yondering");
    EXPECT_EQ (release.key, "Yondering");
    EXPECT_EQ (release.name, "Yondering");
    EXPECT_EQ (release.notes, "Better rooms.");
    EXPECT_EQ (release.page, "https://example.com/yondering");
    // The extra parentheses keep the preprocessor from splitting the braces at their commas into
    // further macro arguments.
    EXPECT_EQ (release.version, (Version{ 1, 2, 0 }));
    ASSERT_EQ (release.installers.size(), 1u);

    const auto& installer = release.installers.at ("win-x64");
    EXPECT_EQ (installer.url, "https://downloads.example.com/y.exe");
    EXPECT_EQ (installer.size, 1000);
    EXPECT_EQ (installer.sha256, testSha);
    EXPECT_TRUE (installer.min_os.isEmpty());
}

struct EnvelopeCase
{
    const char* name;
    // Gets the valid payload and signature in base64 and returns the whole envelope text, so a row
    // replaces only the part it is about. The fixture comes along for a row that signs something
    // itself.
    std::function<juce::String (const ManifestTest&, juce::String payload64, juce::String signature64)> text;
    int code;
    const char* message;
};

TEST_F (ManifestTest, EnvelopeFailuresInOrder)
{
    const auto notManifest = "not a Halvern update manifest";
    const auto malformed = "the update list's signature is malformed";
    const auto badPayload = "the update list's payload is not base64";
    const auto other = TestKey::make();

    // The line break goes in after 8 characters, two whole base64 groups, and is written as a JSON
    // escape, so it becomes a real break only once the envelope is parsed. 63 and 65 zero bytes
    // lie on either side of the 64 that an Ed25519 signature has. The re-encoded payload gains a
    // space after its commas, which keeps the JSON's meaning but changes the signed bytes. The
    // last row signs without the format tag, which shows that the tag is part of the signed
    // message.
    const std::vector<EnvelopeCase> cases{
        { "not JSON", [] (auto&, auto, auto) { return juce::String ("this is not json"); }, 1, notManifest },
        { "an array", [] (auto&, auto p, auto s) { return "[" + envelope (manifestFormat, p, s) + "]"; }, 1,
          notManifest },
        { "format off by one character",
          [] (auto&, auto p, auto s) { return envelope ("hlv-update-manifest/2", p, s); }, 1, notManifest },
        { "format in capitals", [] (auto&, auto p, auto s) { return envelope ("HLV-update-manifest/1", p, s); }, 1,
          notManifest },
        { "payload not a string",
          [] (auto&, auto, auto s)
          { return "{\"format\": \"hlv-update-manifest/1\", \"payload\": 5, \"signature\": \"" + s + "\"}"; },
          1, notManifest },
        { "no signature member",
          [] (auto&, auto p, auto) { return "{\"format\": \"hlv-update-manifest/1\", \"payload\": \"" + p + "\"}"; }, 2,
          "the update list is not signed" },
        { "empty signature", [] (auto&, auto p, auto) { return envelope (manifestFormat, p, {}); }, 2,
          "the update list is not signed" },
        { "empty payload", [] (auto&, auto, auto s) { return envelope (manifestFormat, {}, s); }, 1, badPayload },
        { "payload with a line break",
          [] (auto&, juce::String p, auto s)
          { return envelope (manifestFormat, p.substring (0, 8) + "\\n" + p.substring (8), s); },
          1, badPayload },
        { "payload with an incomplete group",
          [] (auto&, juce::String p, auto s) { return envelope (manifestFormat, p + "QQ", s); }, 1, badPayload },
        { "payload with a foreign character",
          [] (auto&, juce::String p, auto s) { return envelope (manifestFormat, "-" + p.substring (1), s); }, 1,
          badPayload },
        { "signature not base64", [] (auto&, auto p, auto) { return envelope (manifestFormat, p, "*not base64*"); }, 3,
          malformed },
        { "63-byte signature",
          [] (auto&, auto p, auto) { return envelope (manifestFormat, p, base64 (juce::MemoryBlock (63, true))); }, 3,
          malformed },
        { "65-byte signature",
          [] (auto&, auto p, auto) { return envelope (manifestFormat, p, base64 (juce::MemoryBlock (65, true))); }, 3,
          malformed },
        { "signature by another key",
          [other] (auto&, auto p, auto)
          { return envelope (manifestFormat, p, base64 (other.sign (utf8 (validPayload())))); },
          3, "the update list's signature does not verify" },
        { "re-encoded payload, same meaning",
          [] (auto&, auto, auto s)
          { return envelope (manifestFormat, base64 (utf8 (validPayload().replace (", ", ",  "))), s); },
          3, "the update list's signature does not verify" },
        { "signature over the payload without the format tag",
          [] (const ManifestTest& t, auto p, auto)
          { return envelope (manifestFormat, p, base64 (t.key.signBytes (utf8 (validPayload())))); },
          3, "the update list's signature does not verify" },
    };

    for (auto& c : cases)
        expectFailure (parse (c.text (*this, validPayloadBase64(), validSignature())), c.code, c.message, c.name);
}

// The payload is plain JSON text. The tests sign it with the fixture's key, so a refusal comes
// from what the payload says and not from its signature.
struct ContentCase
{
    const char* name;
    juce::String payload;
    int code;
    juce::String message;
};

// The product key is fixed, and messages are prefixed with it and not with the release's name: a
// release with an empty name still gives "Yondering: no name or version".
juce::String oneProduct (const juce::String& release) { return "{\"Yondering\": " + release + "}"; }

// Wraps one installer in an otherwise valid payload, under product Yondering and platform win-x64,
// which is why the installer messages begin with those two words.
juce::String withInstaller (const juce::String& installer)
{
    return payloadJson (oneProduct (releaseJson ("Yondering", "1.2.0", "{\"win-x64\": " + installer + "}")));
}

TEST_F (ManifestTest, ContentFailuresGiveTheirMessages)
{
    const auto label = juce::String ("Yondering win-x64");
    const auto validRelease = releaseJson ("Other", "2.0", "{\"win-x64\": " + installerJson() + "}");
    const auto badSize = installerJson ("https://downloads.example.com/y.exe", "0");

    // Sizes 1.5e6 and 1000.0 are whole numbers, yet only a plain integer is taken; 4294967297 is
    // one past the limit of 2^32. A host in capitals is dropped from the list, which then counts
    // as empty. A valid first product does not survive a bad second one, as expectFailure wants no
    // products at all. In the last row Zed stands before Alpha in the text, so its error is the
    // one reported, though Alpha sorts first.
    const std::vector<ContentCase> cases{
        { "payload not JSON", "schema 1", 4, "unknown update list schema" },
        { "payload an array", "[1, 2]", 4, "unknown update list schema" },
        { "schema 2", payloadJson ("{}", "[\"downloads.example.com\"]", "2"), 4, "unknown update list schema" },
        { "schema missing", "{\"allowed_hosts\": [\"downloads.example.com\"], \"products\": {}}", 4,
          "unknown update list schema" },
        { "no hosts", payloadJson ("{}", "[]"), 4, "the update list names no download hosts" },
        { "hosts not an array", payloadJson ("{}", "\"downloads.example.com\""), 4,
          "the update list names no download hosts" },
        { "only a capital host", payloadJson ("{}", "[\"Downloads.Example.com\"]"), 4,
          "the update list names no download hosts" },
        { "only non-string and empty hosts", payloadJson ("{}", "[5, \"\", null]"), 4,
          "the update list names no download hosts" },
        { "products not an object", payloadJson ("[]"), 4, "the update list has no products" },
        { "products missing", "{\"schema\": 1, \"allowed_hosts\": [\"downloads.example.com\"]}", 4,
          "the update list has no products" },
        { "empty name", payloadJson (oneProduct (releaseJson ("", "1.2.0", "{}"))), 4,
          "Yondering: no name or version" },
        { "bad version", payloadJson (oneProduct (releaseJson ("Yondering", "1.2-beta", "{}"))), 4,
          "Yondering: no name or version" },
        { "release not an object", payloadJson (oneProduct ("5")), 4, "Yondering: no name or version" },
        { "page not https", payloadJson (oneProduct (releaseJson ("Yondering", "1.2.0", "{}", "http://example.com"))),
          4, "Yondering: the page is not https" },
        { "platforms not an object", payloadJson (oneProduct (releaseJson ("Yondering", "1.2.0", "[]"))), 4,
          "Yondering: no platforms" },
        { "installer on another host", withInstaller (installerJson ("https://evil.example.com/y.exe")), 4,
          label + ": the installer is not https on an allowed host" },
        { "installer over http", withInstaller (installerJson ("http://downloads.example.com/y.exe")), 4,
          label + ": the installer is not https on an allowed host" },
        { "local installer without local http", withInstaller (installerJson ("http://127.0.0.1/y.exe")), 4,
          label + ": the installer is not https on an allowed host" },
        { "size 1.5e6", withInstaller (installerJson ("https://downloads.example.com/y.exe", "1.5e6")), 4,
          label + ": no size" },
        { "size as a string", withInstaller (installerJson ("https://downloads.example.com/y.exe", "\"1000\"")), 4,
          label + ": no size" },
        { "size with a fraction", withInstaller (installerJson ("https://downloads.example.com/y.exe", "1000.0")), 4,
          label + ": no size" },
        { "size 0", withInstaller (installerJson ("https://downloads.example.com/y.exe", "0")), 4,
          label + ": no size" },
        { "negative size", withInstaller (installerJson ("https://downloads.example.com/y.exe", "-5")), 4,
          label + ": no size" },
        { "size 4294967297", withInstaller (installerJson ("https://downloads.example.com/y.exe", "4294967297")), 4,
          label + ": no size" },
        { "upper-case sha256",
          withInstaller (installerJson ("https://downloads.example.com/y.exe", "1000", testSha.toUpperCase())), 4,
          label + ": no sha256" },
        { "short sha256",
          withInstaller (installerJson ("https://downloads.example.com/y.exe", "1000", testSha.dropLastCharacters (1))),
          4, label + ": no sha256" },
        { "bad min_os", withInstaller (installerJson ("https://downloads.example.com/y.exe", "1000", testSha, "ten")),
          4, label + ": min_os is not a version" },
        { "bad second product",
          payloadJson ("{\"Other\": " + validRelease + ", \"Yondering\": " +
                       releaseJson ("Yondering", "1.2.0", "{\"win-x64\": " + badSize + "}") + "}"),
          4, label + ": no size" },
        { "two bad products, first in text order decides",
          payloadJson ("{\"Zed\": " + releaseJson ("Zed", "1.0", "[]") +
                       ", \"Alpha\": " + releaseJson ("", "1.0", "{}") + "}"),
          4, "Zed: no platforms" },
    };

    for (auto& c : cases)
        expectFailure (parse (signedManifest (key, c.payload)), c.code, c.message, c.name);
}

struct AcceptedCase
{
    const char* name;
    juce::String payload;
    bool allowLocalHttp;
};

TEST_F (ManifestTest, AcceptsTheEdgesOfEachRule)
{
    const auto url = juce::String ("https://downloads.example.com/y.exe");
    // These sit just inside the limits that the failure rows cross: size runs from 1 to 2^32, both
    // included. An installer's host may be in capitals, although the allowed list itself takes
    // lower case only. Schema 1.0 counts as 1, while a size of 1000.0 is refused.
    const std::vector<AcceptedCase> cases{
        { "size exactly 4294967296", withInstaller (installerJson (url, "4294967296")), false },
        { "size 1", withInstaller (installerJson (url, "1")), false },
        { "installer host in capitals", withInstaller (installerJson ("https://DOWNLOADS.EXAMPLE.COM/y.exe")), false },
        { "min_os given", withInstaller (installerJson (url, "1000", testSha, "10.0.19045")), false },
        { "empty min_os", withInstaller (installerJson (url, "1000", testSha, "")), false },
        { "empty products", payloadJson ("{}"), false },
        { "local http when allowed", withInstaller (installerJson ("http://127.0.0.1:8080/y.exe")), true },
        { "schema 1.0", payloadJson ("{}", "[\"downloads.example.com\"]", "1.0"), false },
    };

    for (auto& c : cases)
    {
        const auto m = parse (signedManifest (key, c.payload), c.allowLocalHttp);
        EXPECT_EQ (m.code, 0) << c.name << ": " << m.message;
    }
}

TEST_F (ManifestTest, KeepsOnlyLowerCaseHostsInOrder)
{
    // Two of the five entries survive. The capitalised host, the number and the empty string are
    // dropped without failing the manifest, since usable hosts remain, and b before a shows that
    // the list is not sorted.
    const auto m = parse (signedManifest (
        key, payloadJson ("{}", "[\"b.example.com\", \"Upper.example.com\", 7, \"\", \"a.example.com\"]")));

    ASSERT_EQ (m.code, 0) << m.message;
    EXPECT_EQ (m.allowedHosts, (juce::StringArray{ "b.example.com", "a.example.com" }));
}

TEST_F (ManifestTest, EmptyPlatformsGiveAReleaseWithoutInstallers)
{
    // An empty object is a valid set of platforms, whereas the array [] in the failure table gives
    // "no platforms".
    const auto m = parse (signedManifest (key, payloadJson (oneProduct (releaseJson ("Yondering", "2.0", "{}")))));

    ASSERT_EQ (m.code, 0) << m.message;
    EXPECT_TRUE (m.products.at ("Yondering").installers.empty());
}

TEST_F (ManifestTest, TheBuiltInKeyRefusesATestSignature)
{
    // Without a key argument parseManifest checks against its default key. The signature is well
    // formed, so this is a failed verification.
    const auto m = parseManifest (signedManifest (key, validPayload()));
    EXPECT_EQ (m.code, 3);
    EXPECT_EQ (m.message, "the update list's signature does not verify");
}

TEST_F (ManifestTest, RefusesTextThatWouldOverrunTheJsonParser)
{
    // This text has no signature at all and still gives 1, not 2: the nesting is refused in the
    // envelope, before signatures matter.
    const auto deep = juce::String::repeatedString ("[", 100000);
    EXPECT_EQ (parse (deep).code, 1);

    // Puts 1 followed by 30 zeros where the schema number goes. The envelope around it is valid
    // and correctly signed, so the refusal comes at the payload, with code 4.
    const auto longNumber =
        payloadJson ("{}", "[\"downloads.example.com\"]", "1" + juce::String::repeatedString ("0", 30));
    const auto m = parse (signedManifest (key, longNumber));
    EXPECT_EQ (m.code, 4);
    EXPECT_EQ (m.message, "unknown update list schema");

    const auto deepPayload =
        payloadJson ("{}", "[\"downloads.example.com\"]", juce::String::repeatedString ("[", 5000));
    EXPECT_EQ (parse (signedManifest (key, deepPayload)).code, 4);

    // The reader takes whatever follows a minus sign as a digit, the end of the text
    // too, and then reads the bytes behind it.
    const char minusAtTheEnd[] = "[-\0" "0066666666666666666666666666";
    // The literal is in two pieces so that the zero escape ends there and does not take the two
    // zeros after it as further octal digits. The length is passed explicitly, less the closing
    // zero, to hand over the bytes behind the inner zero too.
    EXPECT_EQ (parse (juce::String::fromUTF8 (minusAtTheEnd, (int) sizeof (minusAtTheEnd) - 1)).code, 1);
}

// The parser reads a number's exponent into an int: a long exponent must be refused
// before parsing, in the unsigned envelope as in the payload, and a short one still read.
TEST_F (ManifestTest, RefusesExponentsThatWouldOverrunTheJsonParser)
{
    const auto valid = signedManifest (key, validPayload());
    // Swaps the closing brace for one more member. That member lies outside the signed payload, so
    // the signature stays good and the outcome depends on the number alone.
    const auto withMember = [&valid] (const juce::String& number)
    { return valid.dropLastCharacters (1) + ", \"n\": " + number + "}"; };

    // An exponent of 99999999999 is beyond a 32-bit int, whose maximum is 2147483647. The
    // spellings vary the letter case, the exponent's sign and the digits after the point.
    for (auto number : { "1e99999999999", "1E+99999999999", "2.5e-99999999999", "-1.e99999999999" })
        EXPECT_EQ (parse (withMember (number)).code, 1) << number;

    // The exponent 999999999 has nine digits and still fits an int, so it has to pass.
    for (auto number : { "1e999999999", "1E+308", "2.5e-7", "-1.5E9" })
        EXPECT_EQ (parse (withMember (number)).code, 0) << number;

    const auto payload = payloadJson ("{}", "[\"downloads.example.com\"]", "1e99999999999");
    const auto m = parse (signedManifest (key, payload));
    EXPECT_EQ (m.code, 4);
    EXPECT_EQ (m.message, "unknown update list schema");
}

// Bytes that are not strict UTF-8 are refused before parsing, in the unsigned envelope as in
// the payload: the JSON reader's steps through them disagree, and a run of stray bytes read
// as digits overran its integer.
TEST_F (ManifestTest, RefusesTextThatIsNotUtf8)
{
    const auto valid = signedManifest (key, validPayload());
    const auto payload = utf8 (validPayload());
    for (const char* bytes : { "\xfd\xfd\xfd\xfd\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1\xb1",
                               "\xc0\xaf", "\xb1", "\xed\xa0\x80" })
    {
        // The bytes stand bare where a number would, outside quotes. strlen is enough for the
        // length, as none of the samples holds a zero byte.
        const auto member = juce::String (", \"n\": ") + juce::String::fromUTF8 (bytes, (int) std::strlen (bytes)) + "}";
        EXPECT_EQ (parse (valid.dropLastCharacters (1) + member).code, 1);

        // Copies the payload without its closing brace and then adds the member, which brings its
        // own. Signing the damaged bytes afresh keeps the signature good, so code 4 comes from the
        // payload's text.
        juce::MemoryBlock damaged (payload.getData(), payload.getSize() - 1);
        damaged.append (member.toRawUTF8(), std::strlen (member.toRawUTF8()));
        const auto m = parse (envelope (manifestFormat, base64 (damaged), base64 (key.sign (damaged))));
        EXPECT_EQ (m.code, 4);
        EXPECT_EQ (m.message, "unknown update list schema");
    }
}

// Every integer the JSON reader reads exactly reaches the size rule and gets its message;
// only one too long for the reader's 64-bit integer is refused before parsing.
TEST_F (ManifestTest, SizesOutsideTheRangeGiveTheSizeMessage)
{
    const auto label = juce::String ("Yondering win-x64");
    const auto url = juce::String ("https://downloads.example.com/y.exe");
    // 9223372036854775807 is 2^63 - 1 and still reaches the size rule, even with three zeros in
    // front, so leading zeros do not count towards the length. One more is refused before parsing,
    // and then the message is about the schema and no longer names the installer.
    const std::vector<ContentCase> cases{
        { "largest 64-bit integer", withInstaller (installerJson (url, "9223372036854775807")), 4,
          label + ": no size" },
        { "largest negative", withInstaller (installerJson (url, "-9223372036854775807")), 4, label + ": no size" },
        { "with leading zeros", withInstaller (installerJson (url, "0009223372036854775807")), 4, label + ": no size" },
        { "19 digits", withInstaller (installerJson (url, "1000000000000000000")), 4, label + ": no size" },
        { "just past 32 bits", withInstaller (installerJson (url, "4294967297")), 4, label + ": no size" },
        { "one past the reader's integer", withInstaller (installerJson (url, "9223372036854775808")), 4,
          "unknown update list schema" },
        { "20 digits", withInstaller (installerJson (url, "10000000000000000000")), 4, "unknown update list schema" },
    };

    for (auto& c : cases)
        expectFailure (parse (signedManifest (key, c.payload)), c.code, c.message, c.name);

    // Leading zeros do not spoil a good size either: this is 2^32, the largest allowed.
    EXPECT_EQ (parse (signedManifest (key, withInstaller (installerJson (url, "0004294967296")))).code, 0);
}

// The seed manifest was written by tools/update-signing with the fuzz target's key
// (seed bytes 1 to 32): the signer and the reader agree on the signed message.
TEST (ManifestSigner, SignerOutputVerifies)
{
    std::array<unsigned char, 32> seed{};
    for (size_t i = 0; i < seed.size(); ++i)
        seed[i] = (unsigned char)(i + 1);

    // The corpus file opens with the fuzz target's mode byte, so the manifest text starts at the
    // second character.
    const auto text = juce::File (YND_MANIFEST_CORPUS).getChildFile ("signed-valid").loadFileAsString().substring (1);
    const auto m = parseManifest (text, TestKey::fromSeed (seed).publicKey);

    ASSERT_EQ (m.code, 0) << m.message;
    // 2^32 needs a 64-bit size; cut to 32 bits it would be 0.
    EXPECT_EQ (m.products.at ("Yondering").installers.at ("mac-arm64").size, 4294967296LL);
    EXPECT_EQ (m.products.at ("Other").version, (Version{ 2 }));
}
} // namespace
