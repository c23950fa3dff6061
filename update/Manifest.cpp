/*
 * Turns downloaded text into a Manifest, or into a failure with a code and a reason. The outer
 * JSON object carries a Base64 payload and its signature; the payload is a second JSON document,
 * parsed only once the signature over it has verified. From there parseManifest reads the allowed
 * hosts first, because readInstaller judges each installer address against them. The readers
 * return an empty string on success or the first problem found, and one bad entry fails the whole
 * manifest, even if it belongs to another product or platform.
 */
#include "update/Manifest.h"

#include "update/JsonGuard.h"
#include "update/UpdateUrlRule.h"

#include <sodium.h>

namespace halvern::update
{
namespace
{
    // 4 GiB, a size that is itself still accepted.
    constexpr juce::int64 maxInstallerSize = 4294967296LL;

    Manifest failure (int code, const juce::String& message)
    {
        Manifest m;
        m.code = code;
        m.message = message;
        return m;
    }

    bool parseJsonObject (const juce::String& text, juce::var& result)
    {
        return isSafeJsonText (text) && juce::JSON::parse (text, result).wasOk() && result.isObject();
    }

    bool decodeBase64 (const juce::String& text, juce::MemoryBlock& bytes)
    {
        // The stream sets the block's final size when it is destroyed on return, so bytes is
        // complete only after this function ends.
        juce::MemoryOutputStream out (bytes, false);
        return juce::Base64::convertFromBase64 (out, text);
    }

    bool sodiumReady()
    {
        // sodium_init() gives 0 the first time, 1 if already initialised and -1 on failure. The
        // static runs it once, even with several threads calling.
        static const bool ready = sodium_init() >= 0;
        return ready;
    }

    bool signatureVerifies (const juce::MemoryBlock& signature, const juce::MemoryBlock& payload,
                            const PublicKey& publicKey)
    {
        juce::MemoryBlock message (manifestFormat, std::strlen (manifestFormat));
        message.append ("\n", 1);
        message.append (payload.getData(), payload.getSize());

        // The call reads crypto_sign_BYTES from signature whatever the block's size, so the length
        // must be checked beforehand, as parseManifest does. If sodium did not start, nothing
        // verifies.
        return sodiumReady() && crypto_sign_verify_detached (
                                    (const unsigned char*)signature.getData(), (const unsigned char*)message.getData(),
                                    (unsigned long long)message.getSize(), publicKey.data()) == 0;
    }

    // Integer conversion without the undefined behaviour of casting a huge double.
    bool schemaIsOne (const juce::var& schema)
    {
        if (schema.isDouble())
        {
            const auto d = (double)schema;
            // Accepts what truncation to an integer would turn into 1, such as 1.5, while 1e300
            // fails the comparison without being cast.
            return d >= 1.0 && d < 2.0;
        }

        // Nine characters hold at most 999999999, which fits an int. getIntValue reads leading
        // digits, so "1x" also counts as 1.
        if (schema.isString())
            return schema.toString().length() <= 9 && schema.toString().getIntValue() == 1;

        return (schema.isInt() || schema.isInt64() || schema.isBool()) && (juce::int64)schema == 1;
    }

    // Other types become 0, which readInstaller refuses: 1048576 is kept, but the string "1048576"
    // and the double 1048576.0 are not.
    juce::int64 installerSize (const juce::var& size) { return size.isInt() || size.isInt64() ? (juce::int64)size : 0; }

    bool isLowerHexDigest (const juce::String& text)
    {
        return text.length() == 64 && text.containsOnly ("0123456789abcdef");
    }

    juce::StringArray readHosts (const juce::var& list)
    {
        juce::StringArray hosts;

        // Entries that are not strings, are empty or contain capitals are dropped without failing
        // the manifest; a list left with none fails in parseManifest.
        if (auto* entries = list.getArray())
            for (auto& entry : *entries)
                if (entry.isString() && entry.toString().isNotEmpty() &&
                    entry.toString() == entry.toString().toLowerCase())
                    hosts.add (entry.toString());

        return hosts;
    }

    // Empty on success, else the reason.
    juce::String readInstaller (const juce::var& entry, const juce::String& label, const juce::StringArray& hosts,
                                bool allowLocalHttp, Installer& installer)
    {
        // A missing property reads as an empty string, so absent fields are caught by the checks
        // below; min_os alone may be empty.
        installer.url = entry["url"].toString();
        installer.sha256 = entry["sha256"].toString();
        installer.min_os = entry["min_os"].toString();
        installer.size = installerSize (entry["size"]);

        if (!isAcceptableUpdateUrl (installer.url, hosts, allowLocalHttp))
            return label + ": the installer is not https on an allowed host";

        if (installer.size < 1 || installer.size > maxInstallerSize)
            return label + ": no size";

        if (!isLowerHexDigest (installer.sha256))
            return label + ": no sha256";

        if (installer.min_os.isNotEmpty() && !parseVersion (installer.min_os))
            return label + ": min_os is not a version";

        return {};
    }

    juce::String readRelease (const juce::String& key, const juce::var& entry, const juce::StringArray& hosts,
                              bool allowLocalHttp, Release& release)
    {
        release.key = key;
        release.name = entry["name"].toString();
        release.notes = entry["notes"].toString();
        release.page = entry["page"].toString();
        const auto version = parseVersion (entry["version"].toString());

        if (!version || release.name.isEmpty())
            return key + ": no name or version";

        release.version = *version;

        if (release.page.isNotEmpty() && !release.page.startsWith ("https://"))
            return key + ": the page is not https";

        // An empty object passes and leaves installers empty, which pickRelease reports as
        // noInstaller if the release is newer.
        auto* platforms = entry["platforms"].getDynamicObject();

        if (platforms == nullptr)
            return key + ": no platforms";

        for (auto& platform : platforms->getProperties())
        {
            const auto platformKey = platform.name.toString();
            Installer installer;
            const auto error =
                readInstaller (platform.value, key + " " + platformKey, hosts, allowLocalHttp, installer);

            if (error.isNotEmpty())
                return error;

            release.installers[platformKey] = installer;
        }

        return {};
    }
} // namespace

Manifest parseManifest (const juce::String& text, const PublicKey& publicKey, bool allowLocalHttp)
{
    juce::var root;

    if (!parseJsonObject (text, root) || root["format"].toString() != manifestFormat || !root["payload"].isString())
        return failure (1, "not a Halvern update manifest");

    const auto signatureText = root["signature"].toString();

    // Tested before the payload is decoded, so an unsigned list gives code 2 even if its payload
    // is broken too.
    if (!root.hasProperty ("signature") || signatureText.isEmpty())
        return failure (2, "the update list is not signed");

    juce::MemoryBlock payload;
    const auto payloadText = root["payload"].toString();

    if (payloadText.isEmpty() || !decodeBase64 (payloadText, payload) || payload.isEmpty())
        return failure (1, "the update list's payload is not base64");

    juce::MemoryBlock signature;

    if (!decodeBase64 (signatureText, signature) || signature.getSize() != crypto_sign_BYTES)
        return failure (3, "the update list's signature is malformed");

    if (!signatureVerifies (signature, payload, publicKey))
        return failure (3, "the update list's signature does not verify");

    juce::var content;

    // Only signed bytes are read from here on; nothing more is taken from root.
    if (!parseJsonObject (juce::String::fromUTF8 ((const char*)payload.getData(), (int)payload.getSize()), content) ||
        !schemaIsOne (content["schema"]))
        return failure (4, "unknown update list schema");

    Manifest manifest;
    manifest.issued = content["issued"].toString();
    manifest.allowedHosts = readHosts (content["allowed_hosts"]);

    if (manifest.allowedHosts.isEmpty())
        return failure (4, "the update list names no download hosts");

    auto* products = content["products"].getDynamicObject();

    if (products == nullptr)
        return failure (4, "the update list has no products");

    for (auto& product : products->getProperties())
    {
        const auto key = product.name.toString();
        Release release;
        const auto error = readRelease (key, product.value, manifest.allowedHosts, allowLocalHttp, release);

        if (error.isNotEmpty())
            return failure (4, error);

        manifest.products[key] = release;
    }

    return manifest;
}
} // namespace halvern::update
