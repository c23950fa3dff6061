// hlv-update-sign: signs update manifests with the maker's Ed25519 key.
//
//   hlv-update-sign keygen KEYFILE            make a key pair; the private seed goes to KEYFILE (mode 0600)
//   hlv-update-sign public KEYFILE            print the public key as the four built-in constants
//   hlv-update-sign sign KEYFILE PAYLOAD OUT  write the signed manifest for the payload JSON file
//
// The private key is never printed. Keep KEYFILE outside any source tree.

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Goes both into the signed bytes and into the manifest's format field, so changing it changes
// what a verifier has to rebuild.
const std::string formatTag = "hlv-update-manifest/1";

using Seed = std::array<unsigned char, crypto_sign_SEEDBYTES>;

// In libsodium's layout the secret key holds the seed followed by the public key, so it needs the
// same care as the seed.
struct KeyPair
{
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};
};

// The same seed gives the same pair each time, which is why the key file needs to hold nothing but
// the seed.
KeyPair keyPairFromSeed (const Seed& seed)
{
    KeyPair pair;
    crypto_sign_seed_keypair (pair.publicKey.data(), pair.secretKey.data(), seed.data());
    return pair;
}

// Stores the seed as one line of hex, the form readSeed() expects. Returns false if the file
// exists, can't be created or isn't written in full.
bool writeSeed (const std::string& path, const Seed& seed)
{
    // O_EXCL: never overwrite an existing key.
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);

    if (fd < 0)
        return false;

    // Two digits per byte plus the terminating zero: 32 bytes need 65 characters.
    std::array<char, crypto_sign_SEEDBYTES * 2 + 1> hex{};
    sodium_bin2hex (hex.data(), hex.size(), seed.data(), seed.size());
    std::string text (hex.data());
    text += "\n";
    // A short write counts as a failure. The result is kept so that the wiping and the close below
    // happen either way.
    const bool ok = ::write (fd, text.data(), text.size()) == (ssize_t)text.size();
    sodium_memzero (hex.data(), hex.size());
    sodium_memzero (text.data(), text.size());
    // close() stands first so that a failed write can't skip it through short-circuiting.
    return ::close (fd) == 0 && ok;
}

bool readSeed (const std::string& path, Seed& seed)
{
    struct stat info
    {
    };

    // Any permission bit for group or others refuses the file: 0600 passes, 0640 leaves 040 and
    // fails.
    if (::stat (path.c_str(), &info) != 0 || (info.st_mode & 077) != 0)
    {
        std::cerr << "the key file must exist and be readable by its owner only\n";
        return false;
    }

    std::ifstream in (path);
    std::string hex;
    std::getline (in, hex);
    size_t length = 0;
    // With no characters to ignore and no end pointer, a character that isn't hex makes the
    // decoding fail. The length test is still needed: 62 valid digits decode without error, but to
    // 31 bytes.
    const bool ok = sodium_hex2bin (seed.data(), seed.size(), hex.data(), hex.size(), nullptr, &length, nullptr) == 0 &&
                    length == seed.size();
    sodium_memzero (hex.data(), hex.size());
    return ok;
}

// Prints the 32 bytes as four big-endian words, so bytes 01 02 to 08 become 0x0102030405060708.
// The constants' reader must unpack them in the same order.
void printPublicKey (const KeyPair& pair)
{
    for (int word = 0; word < 4; ++word)
    {
        std::uint64_t value = 0;

        for (int i = 0; i < 8; ++i)
            value = (value << 8) | pair.publicKey[(size_t)(word * 8 + i)];

        std::printf ("0x%016llxull%s\n", (unsigned long long)value, word < 3 ? "," : "");
    }
}

std::string toBase64 (const unsigned char* data, size_t size)
{
    // The length includes the terminating zero, which lets the buffer be returned as a C string. A
    // 64-byte signature takes 88 characters plus that zero.
    std::vector<char> out (sodium_base64_encoded_len (size, sodium_base64_VARIANT_ORIGINAL));
    sodium_bin2base64 (out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
    return out.data();
}

int sign (const KeyPair& pair, const std::string& payloadPath, const std::string& outPath)
{
    std::ifstream in (payloadPath, std::ios::binary);
    // Read in binary, since the signature covers the exact bytes. Reformatting the JSON, even its
    // white space, calls for a new signature.
    const std::string payload ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

    // A file that can't be opened has its fail bit set without end-of-file and is refused here. An
    // empty file passes.
    if (!in.good() && !in.eof())
        return std::cerr << "cannot read " << payloadPath << "\n", 1;

    // The tag and newline are signed but not part of the payload field, so a verifier must put
    // them in front of the decoded payload.
    const std::string message = formatTag + "\n" + payload;
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    crypto_sign_detached (signature.data(), nullptr, (const unsigned char*)message.data(), message.size(),
                          pair.secretKey.data());

    std::ofstream out (outPath, std::ios::binary);
    out << "{\n  \"format\": \"" << formatTag << "\",\n"
        << "  \"payload\": \"" << toBase64 ((const unsigned char*)payload.data(), payload.size()) << "\",\n"
        << "  \"signature\": \"" << toBase64 (signature.data(), signature.size()) << "\"\n}\n";
    return out.good() ? 0 : (std::cerr << "cannot write " << outPath << "\n", 1);
}
} // namespace

int main (int argc, char** argv)
{
    // libsodium must be initialised before its other functions are used. A result of 1 means it
    // already was, so only negative values are errors.
    if (sodium_init() < 0)
        return 1;

    const std::string command = argc > 1 ? argv[1] : "";

    if (command == "keygen" && argc == 3)
    {
        Seed seed;
        randombytes_buf (seed.data(), seed.size());

        // The seed is stored before the public key is printed, so no public key is shown for a
        // seed that was not saved.
        if (!writeSeed (argv[2], seed))
            return std::cerr << "could not create " << argv[2] << " (does it exist already?)\n", 1;

        printPublicKey (keyPairFromSeed (seed));
        sodium_memzero (seed.data(), seed.size());
        return 0;
    }

    if ((command == "public" && argc == 3) || (command == "sign" && argc == 5))
    {
        Seed seed;

        if (!readSeed (argv[2], seed))
            return 1;

        auto pair = keyPairFromSeed (seed);
        sodium_memzero (seed.data(), seed.size());
        // argv[3] and argv[4] are read only for sign, where argc is 5. The result is held so that
        // the secret key can be wiped before returning.
        const int result = command == "public" ? (printPublicKey (pair), 0) : sign (pair, argv[3], argv[4]);
        sodium_memzero (pair.secretKey.data(), pair.secretKey.size());
        return result;
    }

    std::cerr << "usage: hlv-update-sign keygen KEYFILE | public KEYFILE | sign KEYFILE PAYLOAD OUT\n";
    // Wrong usage returns 2, which sets it apart from a failed operation's 1.
    return 2;
}
