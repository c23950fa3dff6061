#include "resources/EditorResources.h"
#include "resources/ResourceTable.h"

#include <EditorResourcesData.h>

// The generated table selects by the 31-multiplier hash of the identifier's
// bytes (as signed chars) and nothing else.
static_assert (EditorResourcesData::namedResourceListSize == EditorResources::count);

namespace EditorResources
{
const char* const* const identifiers = EditorResourcesData::namedResourceList;
const char* const* const fileNames = EditorResourcesData::originalFilenames;

const char* getNamedResource (const char* identifier, int& sizeInBytes)
{
    sizeInBytes = 0;
    return EditorResourcesData::getNamedResource (identifier, sizeInBytes);
}

const char* findByFileName (const char* fileName, int& sizeInBytes)
{
    return resourcetable::findByFileName (identifiers, fileNames, count, fileName, sizeInBytes, getNamedResource);
}
} // namespace EditorResources
