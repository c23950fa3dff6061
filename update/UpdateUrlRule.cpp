/*
 * Decides whether an update address may be used. The scheme is checked first, then the part up to
 * the first slash, question mark or hash is split into host and port. An https host must be
 * listed, with port 443 or none; http needs allowLocalHttp and a local host, on any port.
 */
#include "update/UpdateUrlRule.h"

namespace halvern::update
{
namespace
{
    juce::String cutBefore (const juce::String& text, juce::juce_wchar c)
    {
        const auto at = text.indexOfChar (c);
        return at < 0 ? text : text.substring (0, at);
    }
} // namespace

bool isAcceptableUpdateUrl (const juce::String& url, const juce::StringArray& hosts, bool allowLocalHttp)
{
    const auto isHttps = url.startsWith ("https://");
    const auto isHttp = !isHttps && url.startsWith ("http://");

    if (!isHttps && !(isHttp && allowLocalHttp))
        return false;

    auto authority = url.fromFirstOccurrenceOf ("://", false, false);
    authority = cutBefore (cutBefore (cutBefore (authority, '/'), '?'), '#');

    if (authority.isEmpty() || authority.containsAnyOf ("@\\ %") || url.containsAnyOf ("\r\n\t "))
        return false;

    auto host = authority.toLowerCase();
    juce::String port;
    auto hasPort = false;

    if (host.containsChar (':'))
    {
        hasPort = true;
        port = host.fromLastOccurrenceOf (":", false, false);
        host = host.upToLastOccurrenceOf (":", false, false);

        if (port.isEmpty() || !port.containsOnly ("0123456789"))
            return false;
    }

    if (isHttp)
        return host == "127.0.0.1" || host == "localhost";

    if ((hasPort && port != "443") || host.isEmpty())
        return false;

    return hosts.contains (host);
}
} // namespace halvern::update
