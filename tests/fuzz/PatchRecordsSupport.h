#pragma once

// The patch records that a read fills: the bounds every read keeps, and the records compared
// between two groups read by two readers (the fast patch-file reader and JUCE's element tree):
// everything but the owner, which differs by construction. Header-only, for the unit tests and
// the patch-file fuzzers alike.

#include "core/PatchBitLayout.h"
#include "core/PatchSet.h"
#include "core/PatchState.h"
#include "base/ModelTables.h"
#include "base/RecordXmlReader.h"
#include "base/TextHelpers.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace tpfuzz
{
/** The set a patch-file fuzzer reads into: the input's first byte picks the model. One set of
    each model per `bank` is made once per process (a group of 297 initial patches costs more
    than most reads); a fuzzer comparing two readers uses a bank for each. */
inline T913::PatchSet& setOfModel (std::uint8_t pick, int bank = 0)
{
    static const juce::uint32 models[] = { T913::kModelR4Ko, T913::kModelR48Pa, T913::kModelR6, T913::kModelL6,
                                           T913::kModelR9, T913::kModelR6Q, T913::kModelR6v2 };
    static std::vector<std::unique_ptr<T913::PatchSet>> sets[2];
    auto& banked = sets[bank & 1];
    if (banked.empty())
        for (auto flags : models)
            banked.push_back (std::make_unique<T913::PatchSet> (flags));
    return *banked[(size_t) (pick % std::size (models))];
}

/** True when the set's count is inside its slots and no patch has a grid larger than the grid,
    or a cell that the bounds on file input should have kept out. */
inline bool isWithinBounds (const T913::PatchSet& set)
{
    if (set.getCount() < 0 || set.getCount() > set.getNumSlots())
        return false;
    for (int i = 0; i < set.getNumSlots(); ++i)
    {
        const auto& e = set.getPatch (i)->editBuf;
        if (e.moduleCount < 0 || e.moduleCount > T913::EditBuf::gridSize
            || e.paramCount < 0 || e.paramCount > T913::EditBuf::gridSize)
            return false;
        for (int m = 0; m < T913::EditBuf::gridSize; ++m)
            for (int p = 0; p < T913::EditBuf::gridSize; ++p)
                if (const int cell = e.getCell (m, p);
                    cell < -16 * T913::kWidestCellValue || cell > 16 * T913::kWidestCellValue)
                    return false;
    }
    return true;
}

inline bool samePatchRecords (const T913::PatchData& a, const T913::PatchData& b)
{
    return a.fromPatchFile == b.fromPatchFile && a.loaded == b.loaded && a.hasKeywords == b.hasKeywords
        && a.index == b.index && a.keywords == b.keywords && a.tooltip == b.tooltip
        && a.modelFlags == b.modelFlags && a.version == b.version && a.editBuf == b.editBuf;
}

inline bool sameGroupRecords (const T913::PatchSet& a, const T913::PatchSet& b)
{
    if (a.name != b.name || a.getCount() != b.getCount() || a.getNumSlots() != b.getNumSlots())
        return false;
    for (int i = 0; i < a.getNumSlots(); ++i)
        if (! samePatchRecords (*a.getPatch (i), *b.getPatch (i)))
            return false;
    return true;
}

/** A document's bytes read into `set` as a group and into its first slot as a single patch, as
    PatchSet::loadFile and loadPatchFile read a file: through the record reader (fast reader
    first), or through JUCE's element tree alone when `reference`. The answers, in that order. */
struct ReadAnswers
{
    bool group = false;
    bool single = false;
};

inline ReadAnswers readDocument (T913::PatchSet& set, const void* data, std::size_t size, bool reference)
{
    ReadAnswers answers;
    auto& patch = *set.getPatch (0);

    if (reference)
    {
        T913::YXMLDocument document (T913::textFromBytes (data, size));
        const auto* root = document.getDocumentElement();
        answers.group = set.load (root);
        answers.single = root != nullptr && patch.loadSinglePatchXml (root);
        return answers;
    }

    answers.group = set.getState() != nullptr && T913::readRecordBytes (data, size, [&set] (const auto& root)
    {
        return set.getState()->loadSetFrom (set, root);
    });
    answers.single = T913::readRecordBytes (data, size, [&patch] (const auto& root)
    {
        return patch.loadSinglePatchFrom (root);
    });
    return answers;
}
} // namespace tpfuzz
