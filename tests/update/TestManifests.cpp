/*
 * Builds signed update manifests for the tests, from key pair to finished text. JSON helpers
 * assemble a payload, signedManifest() signs its UTF-8 bytes with a TestKey, and envelope() wraps
 * format, payload and signature. The JSON is joined from strings without escaping or checking, so
 * a caller can also produce malformed or unusual manifests. Arguments holding a quote or backslash
 * therefore change the structure.
 */
#include "TestManifests.h"

#include <sodium.h>

namespace halvern::update::test
{
TestKey TestKey::make()
{
    std::array<unsigned char, 32> seed{};
    randombytes_buf (seed.data(), seed.size());
    return fromSeed (seed);
}

// Deterministic: the same seed gives the same pair, and make() differs only in drawing the seed at
// random.
TestKey TestKey::fromSeed (const std::array<unsigned char, 32>& seed)
{
    // sodium_init() returns 1 when it has already run, so only a negative result is a failure and
    // repeated calls do no harm.
    if (sodium_init() < 0)
        std::abort();

    TestKey key;
    crypto_sign_seed_keypair (key.publicKey.data(), key.secretKey.data(), seed.data());
    return key;
}

// Signing the format tag along with the payload ties the signature to that format: the same
// payload under another tag does not verify. strlen leaves out the terminating zero, which must
// not be signed.
juce::MemoryBlock TestKey::sign (const juce::MemoryBlock& payload) const
{
    juce::MemoryBlock message (manifestFormat, std::strlen (manifestFormat));
    message.append ("\n", 1);
    message.append (payload.getData(), payload.getSize());
    return signBytes (message);
}

juce::MemoryBlock TestKey::signBytes (const juce::MemoryBlock& message) const
{
    // A detached Ed25519 signature has a fixed length, so the block is sized up front and no
    // length is asked for.
    juce::MemoryBlock signature (crypto_sign_BYTES);
    crypto_sign_detached ((unsigned char*)signature.getData(), nullptr, (const unsigned char*)message.getData(),
                          message.getSize(), secretKey.data());
    return signature;
}

juce::String base64 (const juce::MemoryBlock& bytes)
{
    return juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
}

juce::MemoryBlock utf8 (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

juce::String envelope (const juce::String& format, const juce::String& payloadBase64,
                       const juce::String& signatureBase64)
{
    return "{\"format\": \"" + format + "\", \"payload\": \"" + payloadBase64 + "\", \"signature\": \"" +
           signatureBase64 + "\"}";
}

juce::String signedManifest (const TestKey& key, const juce::String& payload)
{
    // The same bytes are signed and encoded; the signature covers the raw payload, not its Base64
    // text.
    const auto bytes = utf8 (payload);
    return envelope (manifestFormat, base64 (bytes), base64 (key.sign (bytes)));
}

// The size goes in without quotes, so "1000" becomes a JSON number and any other text lands there
// as it is. An empty minOs leaves the key out altogether.
juce::String installerJson (const juce::String& url, const juce::String& size, const juce::String& sha,
                            const juce::String& minOs)
{
    return "{\"url\": \"" + url + "\", \"size\": " + size + ", \"sha256\": \"" + sha + "\"" +
           (minOs.isEmpty() ? juce::String() : ", \"min_os\": \"" + minOs + "\"") + "}";
}

juce::String releaseJson (const juce::String& name, const juce::String& version, const juce::String& platforms,
                          const juce::String& page)
{
    return "{\"name\": \"" + name + "\", \"version\": \"" + version + "\", \"notes\": \"Better rooms.\"" +
           (page.isEmpty() ? juce::String() : ", \"page\": \"" + page + "\"") + ", \"platforms\": " + platforms + "}";
}

// products, hosts and schema are pasted as raw JSON, so strings among them need their own quotes.
juce::String payloadJson (const juce::String& products, const juce::String& hosts, const juce::String& schema)
{
    return "{\"schema\": " + schema + ", \"issued\": \"2026-12-01\", \"allowed_hosts\": " + hosts +
           ", \"products\": " + products + "}";
}

juce::String validPayload()
{
    return payloadJson (
        "{\"Yondering\": " +
        releaseJson ("Yondering", "1.2.0", "{\"win-x64\": " + installerJson() + "}", "https://example.com/yondering") +
        "}");
}
} // namespace halvern::update::test
