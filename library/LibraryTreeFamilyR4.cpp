#include "library/LibraryTreeFamilies.h"

namespace T913
{
const LibraryTreeFamily& libraryTreeFamilyR4()
{
    // The R4.8Ko has no online folder: its patch sets are in the R4Ko's, whose display check it
    // shares; and its pedal serves the R4Ko's groups.
    static const LibraryTreeFamily family {
        ModelLayout::r4,
        { { kModelR4Ko,  kModelR4Ko,  "R4Ko" },
          { kModelR48Pa, kModelR48Pa, "R4.8Pa" },
          { kModelR48Te, kModelR48Te, "R4.8Te" },
          { kModelR48Wo, kModelR48Wo, "R4.8Wo" } },
        { { kModelR48Ko, kModelR4Ko } },
    };
    return family;
}
} // namespace T913
