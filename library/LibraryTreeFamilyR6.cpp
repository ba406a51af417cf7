#include "library/LibraryTreeFamilies.h"

namespace T913
{
const LibraryTreeFamily& libraryTreeFamilyR6()
{
    static const LibraryTreeFamily family { ModelLayout::r6, { { kModelR6, kModelR6, "R6" } }, {} };
    return family;
}

const LibraryTreeFamily& libraryTreeFamilyL6()
{
    static const LibraryTreeFamily family { ModelLayout::l6, { { kModelL6, kModelL6, "L6" } }, {} };
    return family;
}
} // namespace T913
