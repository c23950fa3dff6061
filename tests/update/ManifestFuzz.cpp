// Fuzzes the update manifest reader. The first input byte picks the mode:
//   even: the rest is a whole reply, read as it comes from the server;
//   odd:  the rest is a payload, signed with the fuzz key, so the content checks run,
//         then read again with a damaged signature and a damaged payload.
// Bit 1 turns on local http. Whatever the input, a manifest whose signature does not
// verify must never be accepted.

#include "TestManifests.h"

#include "update/JsonGuard.h"
#include "update/Manifest.h"

#include <sodium.h>

#include <cstdint>
#include <cstdlib>

using namespace halvern::update;
using namespace halvern::update::test;

namespace
{
const TestKey& fuzzKey()
{
    static const TestKey key = []
    {
        std::array<unsigned char, 32> seed{};
        for (size_t i = 0; i < seed.size(); ++i)
            seed[i] = (unsigned char)(i + 1);
        return TestKey::fromSeed (seed);
    }();
    return key;
}

bool decodes (const juce::String& text, juce::MemoryBlock& bytes)
{
    juce::MemoryOutputStream out (bytes, false);
    return juce::Base64::convertFromBase64 (out, text);
}

// An independent check of the envelope's signature.
bool signatureVerifies (const juce::String& text)
{
    juce::var root;

    if (!isSafeJsonText (text) || !juce::JSON::parse (text, root).wasOk())
        return false;

    juce::MemoryBlock payload, signature;

    if (!decodes (root["payload"].toString(), payload) || !decodes (root["signature"].toString(), signature) ||
        signature.getSize() != crypto_sign_BYTES)
        return false;

    juce::MemoryBlock message (manifestFormat, std::strlen (manifestFormat));
    message.append ("\n", 1);
    message.append (payload.getData(), payload.getSize());
    return crypto_sign_verify_detached ((const unsigned char*)signature.getData(),
                                        (const unsigned char*)message.getData(), message.getSize(),
                                        fuzzKey().publicKey.data()) == 0;
}

void expectRefused (const Manifest& m)
{
    if (m.code == 0)
        std::abort();
}

void checkConsistent (const Manifest& m)
{
    if ((m.code == 0) != m.message.isEmpty() || m.code < 0 || m.code > 4)
        std::abort();

    if (m.code != 0 && (m.issued.isNotEmpty() || !m.allowedHosts.isEmpty() || !m.products.empty()))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto mode = data[0];
    const auto allowLocalHttp = (mode & 2) != 0;
    const juce::MemoryBlock rest (data + 1, size - 1);
    const auto& key = fuzzKey();

    if ((mode & 1) == 0)
    {
        const auto text = juce::String::fromUTF8 ((const char*)rest.getData(), (int)rest.getSize());
        const auto m = parseManifest (text, key.publicKey, allowLocalHttp);
        checkConsistent (m);

        if (m.code == 0 && !signatureVerifies (text))
            std::abort();

        return 0;
    }

    const auto signature = key.sign (rest);
    const auto good =
        parseManifest (envelope (manifestFormat, base64 (rest), base64 (signature)), key.publicKey, allowLocalHttp);
    checkConsistent (good);

    if (good.code == 2 || (good.code == 3 && rest.getSize() > 0))
        std::abort(); // a correct signature is never refused as such

    auto damagedSignature = signature;
    damagedSignature[(size_t)(mode >> 2) % damagedSignature.getSize()] ^= (char)(1 + (mode & 0x7f));
    expectRefused (parseManifest (envelope (manifestFormat, base64 (rest), base64 (damagedSignature)), key.publicKey,
                                  allowLocalHttp));

    if (rest.getSize() > 0)
    {
        auto damagedPayload = rest;
        damagedPayload[(size_t)mode % damagedPayload.getSize()] ^= 0x01;
        expectRefused (parseManifest (envelope (manifestFormat, base64 (damagedPayload), base64 (signature)),
                                      key.publicKey, allowLocalHttp));
    }

    expectRefused (
        parseManifest (envelope (manifestFormat, base64 (rest), base64 (signature)), PublicKey{}, allowLocalHttp));
    return 0;
}
