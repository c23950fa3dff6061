#include "resources/NoticesResources.h"
#include "resources/ResourceTable.h"

#include <NoticesResourcesData.h>

// The generated table selects by the 31-multiplier hash of the identifier's
// bytes (as signed chars) and nothing else.
static_assert (NoticesResourcesData::namedResourceListSize == NoticesResources::count);

namespace NoticesResources
{
const char* const* const identifiers = NoticesResourcesData::namedResourceList;
const char* const* const fileNames = NoticesResourcesData::originalFilenames;

const char* getNamedResource (const char* identifier, int& sizeInBytes)
{
    sizeInBytes = 0;
    return NoticesResourcesData::getNamedResource (identifier, sizeInBytes);
}

const char* findByFileName (const char* fileName, int& sizeInBytes)
{
    return resourcetable::findByFileName (identifiers, fileNames, count, fileName, sizeInBytes, getNamedResource);
}
} // namespace NoticesResources
