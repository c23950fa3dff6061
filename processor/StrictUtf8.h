#pragma once

#include <cstddef>

namespace ynd
{
// Whether text from outside is strict UTF-8 up to its end or its first zero
// byte: no stray or missing continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF. The framework's own check lets overlong
// forms through, and its string and text readers do not agree on the rest: a
// stray byte may read as a digit in one pass and not in another, and an
// overlong form may lose a byte when a string is made of it.
bool isStrictUtf8 (const char* text, size_t numBytes);
} // namespace ynd
