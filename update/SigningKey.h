#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace halvern::update
{
// An Ed25519 public key.
using PublicKey = std::array<std::uint8_t, 32>;

// The public half of the key that signs the published update manifests, assembled
// from the four constants built into the program.
PublicKey signingPublicKey();

// Byte i of the key is byte (i % 8) of word (i / 8), most significant byte first.
PublicKey publicKeyFromWords (const std::array<std::uint64_t, 4>& words);
} // namespace halvern::update
