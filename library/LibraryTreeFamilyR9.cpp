#include "library/LibraryTreeFamilies.h"

namespace T913
{
const LibraryTreeFamily& libraryTreeFamilyR9()
{
    static const LibraryTreeFamily family { ModelLayout::r9, { { kModelR9, kModelR9, "R9" } }, {} };
    return family;
}
} // namespace T913
