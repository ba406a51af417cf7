#include "core/FirmwareLimits.h"

#include "base/AppPaths.h"
#include "base/ModelFamily.h"
#include "base/TextHelpers.h"
#include "base/YXMLDocument.h"

#include <juce_core/juce_core.h>

#include <limits>

namespace T913
{
namespace
{
constexpr const char* kMaxTypeFileName = "MaxTypeNoPerVersion.xml";

/** One program-wide list per family whose firmware limits the effect types (the R4 family's
    stays empty); message thread only. */
using LimitLists = MaxTypeNoPerVersionList[kNumModelFamilies];

LimitLists& limitLists()
{
    static LimitLists lists;
    return lists;
}

/** The model's list with limits and the flags of its resource folder; null for other models. */
MaxTypeNoPerVersionList* listOf (juce::uint32 flags, juce::uint32& folderFlags)
{
    auto* family = firstFamilyWhere (flags, [] (const ModelFamily& f) { return f.firmwareLimitsTypes; });
    if (family == nullptr)
        return nullptr;

    folderFlags = family->catalogueFlags;
    return &limitLists()[indexOfModelFamily (family)];
}

/** Effect modules of a grid that the firmware test looks at (the last one included). */
int lastEffectModuleOf (juce::uint32 flags) noexcept
{
    return effectUnitsOfModel (flags) - 1;
}
} // namespace

juce::String maxTypeFilePathOfModel (juce::uint32 modelFlags)
{
    return AppPaths::getModelResourceFile (modelFlags, kMaxTypeFileName).getFullPathName();
}

bool versionNumberOf (const juce::String& versionText, int& number) noexcept
{
    juce::StringArray pieces;
    splitString ('.', versionText, pieces);
    const juce::int64 major = parseLeadingInt (pieces[0]);
    const juce::int64 minor = parseLeadingInt (pieces[1]);

    // parseLeadingInt saturates: a piece at an end of the int range stands for one beyond it.
    const auto isSaturated = [] (juce::int64 v)
    {
        return v == std::numeric_limits<int>::max() || v == std::numeric_limits<int>::min();
    };
    const auto value = major * 100 + minor;

    if (isSaturated (major) || isSaturated (minor)
        || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;

    number = (int) value;
    return true;
}

int versionNumberOf (const juce::String& versionText) noexcept
{
    int number = -1;
    return versionNumberOf (versionText, number) ? number : -1;
}

bool loadMaxTypeList (juce::uint32 modelFlags, MaxTypeNoPerVersionList& list)
{
    const auto file = AppPaths::getModelResourceFile (modelFlags, kMaxTypeFileName);

    if (! file.existsAsFile())
    {
        juce::Logger::writeToLog ("Firmware limit list missing: "
                                  + (file == juce::File() ? juce::String (kMaxTypeFileName) : file.getFullPathName()));
        return false;
    }

    YXMLDocument document (file);
    auto* root = document.getDocumentElement();

    if (root == nullptr)
    {
        juce::Logger::writeToLog ("Firmware limit list unreadable: " + file.getFullPathName());
        return false;
    }

    for (auto* info = YXMLDocument::getChildByPath (root, "Info"); info != nullptr;
         info = info->getNextElement())
    {
        if (info->isTextElement())
            continue;

        MaxTypeNoPerVersionInfo entry;

        if (! versionNumberOf (info->getStringAttribute ("version"), entry.version))
        {
            juce::Logger::writeToLog ("Firmware limit list " + file.getFullPathName() + ": version \""
                                      + info->getStringAttribute ("version").substring (0, 40)
                                      + "\" is unreadable; entry skipped");
            continue;
        }

        entry.maxEffectNumber = parseLeadingInt (info->getAllSubText());
        list.add (entry);
    }

    return true;
}

int maxEffectNumberForVersion (const juce::String& versionText, const MaxTypeNoPerVersionList& list)
{
    if (list.isEmpty())
        return -1;

    if (versionText.isEmpty())
        return list.getLast().maxEffectNumber;

    const int version = versionNumberOf (versionText);

    for (int i = list.size(); --i >= 0;)
        if (list.getReference (i).version <= version)
            return list.getReference (i).maxEffectNumber;

    return list.getFirst().maxEffectNumber;
}

const MaxTypeNoPerVersionList& maxTypeListOfModel (juce::uint32 modelFlags)
{
    static const MaxTypeNoPerVersionList none;
    juce::uint32 folderFlags = 0;
    auto* list = listOf (modelFlags, folderFlags);

    if (list == nullptr)
        return none;

    // A missing file leaves the list empty, and the next use tries again.
    if (list->isEmpty())
        loadMaxTypeList (folderFlags, *list);

    return *list;
}

bool patchFitsFirmware (const EditBuf* editBuf, juce::uint32 modelFlags, const juce::String& firmwareVersion)
{
    // A model whose firmware limits no types (the R4 family's fixed modules) fits whatever it holds.
    if (firstFamilyWhere (modelFlags, [] (const ModelFamily& f) { return ! f.firmwareLimitsTypes; }) != nullptr)
        return true;

    const int lastModule = lastEffectModuleOf (modelFlags);

    if (lastModule < 0)
        return false;

    if (editBuf == nullptr)
        return true;

    const int limit = maxEffectNumberForVersion (firmwareVersion, maxTypeListOfModel (modelFlags));

    for (int m = 0; m <= lastModule; ++m)
        if (editBuf->grid[m][1] > limit)
            return false;

    return true;
}

void resetFirmwareLimitLists()
{
    for (auto& list : limitLists())
        list.clearQuick();
}
} // namespace T913
