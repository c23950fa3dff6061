#pragma once

#include "update/Manifest.h"

#include <juce_core/juce_core.h>

#include <array>

namespace halvern::update::test
{
// A signing key pair made for one test run.
struct TestKey
{
    PublicKey publicKey{};
    std::array<unsigned char, 64> secretKey{};

    static TestKey make();
    static TestKey fromSeed (const std::array<unsigned char, 32>& seed);

    // The Ed25519 signature of the format tag, a line feed and the payload bytes.
    juce::MemoryBlock sign (const juce::MemoryBlock& payload) const;

    // The signature of exactly these bytes.
    juce::MemoryBlock signBytes (const juce::MemoryBlock& message) const;
};

juce::String base64 (const juce::MemoryBlock& bytes);
juce::MemoryBlock utf8 (const juce::String& text);

juce::String envelope (const juce::String& format, const juce::String& payloadBase64,
                       const juce::String& signatureBase64);

// A complete signed manifest around payload text.
juce::String signedManifest (const TestKey& key, const juce::String& payload);

inline const juce::String testHost = "downloads.example.com";
inline const juce::String testSha = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// JSON building blocks for payloads, with valid values by default.
juce::String installerJson (const juce::String& url = "https://downloads.example.com/y.exe",
                            const juce::String& size = "1000", const juce::String& sha = testSha,
                            const juce::String& minOs = {});
juce::String releaseJson (const juce::String& name, const juce::String& version, const juce::String& platforms,
                          const juce::String& page = {});
juce::String payloadJson (const juce::String& products, const juce::String& hosts = "[\"downloads.example.com\"]",
                          const juce::String& schema = "1");

// One valid product "Yondering" at version 1.2.0 with one "win-x64" installer.
juce::String validPayload();
} // namespace halvern::update::test
