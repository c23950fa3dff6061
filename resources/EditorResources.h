#pragma once

// The editor's embedded pictures and fonts (25 files).
namespace EditorResources
{
constexpr int count = 25;

// The bytes of the resource with this identifier ("scene1x_jpg"), or null and
// a size of 0 for a null, empty or unknown identifier.
const char* getNamedResource (const char* identifier, int& sizeInBytes);

// Parallel tables of identifiers and original file names, count entries each.
extern const char* const* const identifiers;
extern const char* const* const fileNames;

// The first entry whose file name matches exactly ("scene@1x.jpg"); null and
// 0 when there is none or it has no data.
const char* findByFileName (const char* fileName, int& sizeInBytes);
} // namespace EditorResources
