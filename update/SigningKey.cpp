#include "update/SigningKey.h"

namespace halvern::update
{
namespace
{
    // The manifest signer's Ed25519 public key. Its private half never enters the
    // source tree: tools/update-signing makes and uses it.
    constexpr std::array<std::uint64_t, 4> signingKeyWords{ 0x966c5f22b9e97160ull, 0xc2ea4a6a73f45755ull,
                                                            0x6eb3e2549d12cb30ull, 0x6e81275e76204cbfull };
} // namespace

PublicKey publicKeyFromWords (const std::array<std::uint64_t, 4>& words)
{
    PublicKey key{};

    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = (std::uint8_t) (words[i / 8] >> (56 - 8 * (i % 8)));

    return key;
}

PublicKey signingPublicKey() { return publicKeyFromWords (signingKeyWords); }
} // namespace halvern::update
