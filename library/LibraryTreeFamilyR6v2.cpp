#include "library/LibraryTreeFamilies.h"

namespace T913
{
const LibraryTreeFamily& libraryTreeFamilyR6v2()
{
    // One folder, of the whole family, shown by the family's display check.
    static const LibraryTreeFamily family { ModelLayout::r6v2, { { kModelR6Q, kModelsR6v2, "R6Q" } }, {} };
    return family;
}
} // namespace T913
