#include "core/PatchSet.h"

#include "core/PatchState.h"
#include "base/ModelTables.h"
#include "base/RecordXmlReader.h"
#include "base/WholeFileWriter.h"

#include <juce_core/juce_core.h>

namespace T913
{
PatchSet::PatchSet (juce::uint32 flags)
    : numSlots (juce::jmax (0, patchCountOfModel (flags))),
      count (patchCountOfModel (flags)),
      modelFlags (flags)
{
    reset();
}

PatchSet::PatchSet (const PatchSet& other) : UserData()
{
    *this = other;
}

PatchSet& PatchSet::operator= (const PatchSet& other)
{
    if (this != &other)
    {
        name = other.name;
        filePath = other.filePath;
        presetArea = other.presetArea;
        fileStamp = other.fileStamp;
        count = other.count;
        modelFlags = other.modelFlags;
        state = createPatchStateOfModel (other.modelFlags);

        // The whole slot array, not only the count in use: reset() and the writer address every
        // slot of the model. A made slot keeps its address; one the source has not made stays
        // unmade unless this set had made it.
        numSlots = other.numSlots;
        const auto theirSlots = other.madeSlots();
        const auto made = juce::jmin (patches.size(), (size_t) numSlots);
        patches.resize (juce::jmax (made, theirSlots.size()));

        for (size_t i = 0; i < patches.size(); ++i)
        {
            auto& mine = patches[i];
            const auto* theirs = i < theirSlots.size() ? theirSlots[i] : nullptr;

            if (theirs != nullptr && mine != nullptr)
                *mine = *theirs;
            else if (theirs != nullptr)
                mine = std::make_unique<PatchData> (*theirs);
            else if (mine != nullptr)
                *mine = other.initialPatchAt ((int) i);
        }

        slotOwner = other.slotOwner;
        liveSlotOwner = other.liveSlotOwner;
    }

    return *this;
}

PatchSet::~PatchSet() = default;

bool PatchSet::operator== (const PatchSet& other) const
{
    if (name != other.name || filePath != other.filePath || count != other.count
        || modelFlags != other.modelFlags)
        return false;

    const auto mySlots = madeSlots();
    const auto theirSlots = other.madeSlots();

    for (int i = 0; i < count; ++i)
    {
        const auto* mine = (size_t) i < mySlots.size() ? mySlots[(size_t) i] : nullptr;
        const auto* theirs = (size_t) i < theirSlots.size() ? theirSlots[(size_t) i] : nullptr;

        if (mine != nullptr && theirs != nullptr)
        {
            if (*mine != *theirs)
                return false;
        }
        else if (mine != nullptr || theirs != nullptr)
        {
            if ((mine != nullptr ? *mine : initialPatchAt (i))
                != (theirs != nullptr ? *theirs : other.initialPatchAt (i)))
                return false;
        }
        else if (slotOwner != other.slotOwner)
        {
            // Two initial patches of one model differ by their owner alone.
            return false;
        }
    }

    return true;
}

void PatchSet::reset()
{
    createPatchStateFor (modelFlags, *this);
    name.clear();
    slotOwner = this;
    liveSlotOwner = this;

    // The slots made keep their addresses; the others are made as the initial patch when reached.
    for (size_t i = 0; i < patches.size(); ++i)
    {
        if (auto& patch = patches[i])
        {
            if (state != nullptr)
                state->initPatch (*patch);

            patch->setOwner (this, (int) i);
        }
    }

    filePath.clear();
}

bool PatchSet::isSlotMade (int slotIndex) const noexcept
{
    const juce::SpinLock::ScopedLockType held (slotLock);
    return juce::isPositiveAndBelow (slotIndex, (int) patches.size()) && patches[(size_t) slotIndex] != nullptr;
}

std::vector<const PatchData*> PatchSet::madeSlots() const
{
    const juce::SpinLock::ScopedLockType held (slotLock);
    std::vector<const PatchData*> made (patches.size());

    for (size_t i = 0; i < patches.size(); ++i)
        made[i] = patches[i].get();

    return made;
}

PatchData PatchSet::initialPatchAt (int slotIndex) const
{
    PatchData patch;
    makeInitialPatch (patch, slotIndex);
    return patch;
}

void PatchSet::makeInitialPatch (PatchData& patch, int slotIndex) const
{
    if (state != nullptr)
        state->initPatch (patch);

    patch.setOwner (slotOwner, liveSlotOwner, slotIndex);
}

PatchData& PatchSet::slot (int slotIndex) const
{
    jassert (juce::isPositiveAndBelow (slotIndex, numSlots));
    const auto index = (size_t) slotIndex;

    {
        const juce::SpinLock::ScopedLockType held (slotLock);

        if (index < patches.size() && patches[index] != nullptr)
            return *patches[index];
    }

    // Made outside the lock (the model's initial patch may read its catalogue); a slot that
    // another reader made meanwhile wins, and this one goes.
    auto made = std::make_unique<PatchData>();
    makeInitialPatch (*made, slotIndex);

    const juce::SpinLock::ScopedLockType held (slotLock);

    if (index >= patches.size())
        patches.resize (index + 1);

    auto& patch = patches[index];

    if (patch == nullptr)
        patch = std::move (made);

    return *patch;
}

bool PatchSet::load (const juce::XmlElement* element)
{
    return state != nullptr && state->loadSet (*this, element);
}

bool PatchSet::save (juce::XmlElement* element)
{
    return state != nullptr && state->saveSet (*this, element);
}

bool PatchSet::loadFile (const juce::String& path)
{
    const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());

    if (! file.existsAsFile())
        return false;

    // Stamped before the read: a change that lands during the read counts as one since.
    const auto stamp = platform::stampOf (file);
    // Through the record reader: the file's bytes are parsed once, without an element tree, and
    // what would hang JUCE's parser is refused as YXMLDocument refuses it.
    const bool loaded = state != nullptr && readRecordFile (file, [this] (const auto& root)
    {
        return state->loadSetFrom (*this, root);
    });
    if (! loaded)
        return false;
    // A file read into a group that has a file of its own is an import: the own file's stamp stays.
    if (filePath.isEmpty() || (juce::File::isAbsolutePath (filePath) && file == juce::File (filePath)))
        fileStamp = stamp;
    return true;
}

juce::Result PatchSet::saveFile (const juce::File& file)
{
    if (state == nullptr)
        return juce::Result::fail ("The patch group could not be written");

    // Streamed rather than built as an element tree: a full group holds tens of thousands of
    // cells, and the tree would cost several times the writing itself.
    XmlStreamRecordWriter writer;
    writer.open ("PatchSet");
    state->writeSet (*this, writer);
    writer.close();

    const auto& document = writer.getDocument();
    const auto written = writeFileWhole (file, document.getData(), document.getDataSize());
    if (written.wasOk() && juce::File::isAbsolutePath (filePath) && file == juce::File (filePath))
        fileStamp = platform::stampOf (file);
    return written;
}

bool PatchSet::isFileChangedOnDisk() const
{
    return fileStamp.size >= 0 && juce::File::isAbsolutePath (filePath) && platform::stampOf (juce::File (filePath)) != fileStamp;
}

bool PatchSet::loadPatchFile (const juce::String& path, int slotIndex)
{
    // The slot comes from a view or a drop position: refuse one outside the patches in use.
    if (! juce::isPositiveAndBelow (slotIndex, juce::jmin (count, getNumSlots())))
        return false;

    const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());

    if (! file.existsAsFile())
        return false;

    auto& patch = slot (slotIndex);
    return readRecordFile (file, [&patch] (const auto& root)
    {
        return patch.loadSinglePatchFrom (root);
    });
}

juce::String PatchSet::getProductName() const
{
    return state != nullptr ? state->getProductName() : juce::String();
}

bool PatchSet::acceptsProduct (const juce::String& product) const
{
    return state != nullptr && state->acceptsProduct (product);
}

void PatchSet::collectPatchesWithKeyword (juce::Array<PatchData>& out, const juce::String& keyword) const
{
    if (state != nullptr)
        state->collectPatchesWithKeyword (*this, out, keyword);
}

void PatchSet::collectPatchesUsingType (juce::Array<PatchData>& out, int module, int type, bool includeEdited) const
{
    if (state != nullptr)
        state->collectPatchesUsingType (*this, out, module, type, includeEdited);
}

void PatchSet::setVersionOfAllPatches (const juce::String& version)
{
    for (int i = 0; i < count; ++i)
        slot (i).version = version;
}

void PatchSet::createPatchStateFor (juce::uint32 flags, PatchSet& set)
{
    set.state.reset();
    set.state = createPatchStateOfModel (flags);
}

void PatchSet::setCount (int newCount) noexcept
{
    count = juce::jlimit (0, getNumSlots(), newCount);
}

void PatchSet::ownAllSlots()
{
    slotOwner = this;
    liveSlotOwner = this;

    const juce::SpinLock::ScopedLockType held (slotLock);

    for (size_t i = 0; i < patches.size(); ++i)
        if (auto& patch = patches[i])
            patch->setOwner (this, (int) i);
}

int PatchSet::getMadeSlotCount() const
{
    const juce::SpinLock::ScopedLockType held (slotLock);
    int made = 0;
    for (const auto& patch : patches)
        made += patch != nullptr ? 1 : 0;
    return made;
}

PatchData* PatchSet::getPatch (int slotIndex) noexcept
{
    return juce::isPositiveAndBelow (slotIndex, getNumSlots()) ? &slot (slotIndex) : nullptr;
}

const PatchData* PatchSet::getPatch (int slotIndex) const noexcept
{
    return juce::isPositiveAndBelow (slotIndex, getNumSlots()) ? &slot (slotIndex) : nullptr;
}

juce::String patchNumberLabel (bool presetForm, const PatchSet* set, int index)
{
    return set != nullptr ? patchNumberLabel (presetForm, set->getModelFlags(), index) : juce::String();
}
} // namespace T913
