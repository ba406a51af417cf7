// Writes patch-group and single-patch files of every model, made by the program's own writers,
// into the folder given as the one argument: the patch-file fuzzer's starting corpus. The groups
// hold a few edited patches; their unused slots stay initial.
#include "core/PatchSet.h"
#include "core/PatchState.h"
#include "base/ModelTables.h"

#include "tests/fuzz/SeedMaker.h"

namespace
{
/** The reading model's byte, then the document. */
bool writeSeed (const juce::File& file, int reader, const juce::XmlElement& document)
{
    const auto text = document.toString();
    return tpfuzz::writeSeed (file, reader, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace

int main (int argc, char** argv)
{
    using namespace T913;
    return tpfuzz::runSeedMaker (argc, argv, [] (const juce::File& folder)
    {
        bool ok = true;
        for (auto flags : { kModelR4Ko, kModelR48Te, kModelR6, kModelL6, kModelR9, kModelR6v2 })
        {
            PatchSet set (flags);
            set.name = "Seed";
            set.setCount (3);
            for (int i = 0; i < 3; ++i)
            {
                auto& patch = *set.getPatch (i);
                patch.editBuf.name = "P" + juce::String (i);
                patch.editBuf.grid[0][0] = 1;
                patch.editBuf.grid[0][1] = 5 + i;
                patch.editBuf.grid[3][3] = i + 2;
            }
            const auto stem = productNameOfModel (flags);
            // The fuzzer's first byte picks the reading model: each seed is read by its own model,
            // and the R6 ones by the R9 and the R6v2 too (the conversions).
            const juce::String pick[] = { "R4Ko", "R4.8Pa", "R6", "L6", "R9", "R6Q", "R6v2" };

            // Only the first three slots: the seed stays small.
            juce::XmlElement small ("PatchSet");
            set.save (&small);
            if (auto* patches = small.getChildByName ("Patches"))
                while (patches->getNumChildElements() > 3)
                    patches->removeChildElement (patches->getChildElement (3), true);
            juce::XmlElement single ("PatchData");
            set.getPatch (1)->saveSinglePatchXml (&single);

            for (int reader = 0; reader < 7; ++reader)
            {
                const bool converts = flags == kModelR6 && (reader == 4 || reader == 5 || reader == 6);
                if (stem != pick[reader] && ! converts && ! (flags == kModelR48Te && reader == 1))
                    continue;
                ok = writeSeed (folder.getChildFile (stem + "-small-" + juce::String (reader)), reader, small) && ok;
                ok = writeSeed (folder.getChildFile (stem + "-single-" + juce::String (reader)), reader, single) && ok;
            }
        }
        return ok;
    });
}
