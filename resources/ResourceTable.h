#pragma once

#include <cstring>

namespace resourcetable
{
// The first entry of a generated resource table whose file name equals the
// given one exactly, looked up by its identifier.
template <typename Lookup>
const char* findByFileName (const char* const* identifiers, const char* const* fileNames, int count,
                            const char* fileName, int& sizeInBytes, Lookup lookup)
{
    sizeInBytes = 0;
    if (fileName == nullptr)
        return nullptr;

    for (int i = 0; i < count; ++i)
        if (std::strcmp (fileNames[i], fileName) == 0)
            return lookup (identifiers[i], sizeInBytes);

    return nullptr;
}
} // namespace resourcetable
