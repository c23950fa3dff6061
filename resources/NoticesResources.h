#pragma once

// The licence notices shown by the notices panel (one file).
namespace NoticesResources
{
constexpr int count = 1;

const char* getNamedResource (const char* identifier, int& sizeInBytes);

extern const char* const* const identifiers;
extern const char* const* const fileNames;

const char* findByFileName (const char* fileName, int& sizeInBytes);
} // namespace NoticesResources
