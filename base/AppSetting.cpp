/*
 * Holds the user's settings and moves them to and from an XML file. Reading goes from readFromFile
 * through load; writing goes from writeToFile through save, which first asks the window position
 * source for fresh coordinates. The check list is indexed by the model table, which also gives
 * each entry's key in the file. The position source is a single static function shared by all
 * objects, so it must be set before the first save that should use it.
 */
#include "AppSetting.h"

#include "base/ModelTables.h"
#include "base/YXMLDocument.h"
#include "base/WholeFileWriter.h"
#include "platform/FileSystem.h"

namespace T913
{
namespace
{
/** The check list's entries in index order, with their keys in the file, are the model table's. */
juce::String keyOf (int index) { return settingsKeyOfCheckIndex (index); }

std::function<bool (int&, int&)>& windowPositionSource()
{
    static std::function<bool (int&, int&)> source;
    return source;
}

const char* flagText (bool value) { return value ? "1" : "0"; }
} // namespace

AppSetting::AppSetting()
{
    // The list gets its full length here, because load only overwrites entries whose keys it
    // finds; in a new object the others stay at these zeros.
    checkDevices.insertMultiple (0, 0, kNumCheckDevices);
}

bool AppSetting::load (const juce::XmlElement* root)
{
    if (root == nullptr)
        return false;

    // The fallback 0 wins over the member's initial value: easyBoot starts as true, but a file
    // without "EasyBoot" turns it off.
    easyBoot = YXMLDocument::getIntByPath ("EasyBoot", root, 0) != 0;
    windowX = YXMLDocument::getIntByPath ("WindowX", root, 0);
    windowY = YXMLDocument::getIntByPath ("WindowY", root, 0);
    showSysVerupDialog = YXMLDocument::getIntByPath ("ShowSysVerupDialog", root, 0) != 0;
    showFirmVerupDialog = YXMLDocument::getIntByPath ("ShowFirmVerupDialog", root, 0) != 0;

    YXMLDocument::getTextByPath (onlineHost, root, "OnlineHost");
    onlineHost = onlineHost.trim();

    if (const auto* devices = YXMLDocument::getChildByPath (root, "CheckDevices"))
    {
        for (int i = 0; i < kNumCheckDevices && i < checkDevices.size(); ++i)
            if (const auto* entry = YXMLDocument::getChildByPath (devices, keyOf (i)))
                checkDevices.set (i, entry->getAllSubText() == "1" ? 1 : 0);
    }
    return true;
}

bool AppSetting::save (juce::XmlElement* root)
{
    if (root == nullptr)
        return false;

    if (auto& source = windowPositionSource())
    {
        // The source works on copies, so coordinates it writes before answering false are dropped.
        int x = windowX, y = windowY;
        if (source (x, y))
        {
            windowX = x;
            windowY = y;
        }
    }

    YXMLDocument::addTextChild (root, "EasyBoot", flagText (easyBoot));
    YXMLDocument::addTextChild (root, "WindowX", juce::String (windowX));
    YXMLDocument::addTextChild (root, "WindowY", juce::String (windowY));
    YXMLDocument::addTextChild (root, "ShowSysVerupDialog", flagText (showSysVerupDialog));
    YXMLDocument::addTextChild (root, "ShowFirmVerupDialog", flagText (showFirmVerupDialog));

    auto* devices = YXMLDocument::addTextChild (root, "CheckDevices", {});
    // juce::Array gives 0 for an index past its end, so a shortened list still writes every key.
    // An entry of 2 is written as "0".
    for (int i = 0; i < kNumCheckDevices; ++i)
        YXMLDocument::addTextChild (devices, keyOf (i), flagText (checkDevices[i] == 1));
    YXMLDocument::addTextChild (root, "OnlineHost", onlineHost);
    return true;
}

bool AppSetting::isDeviceChecked (juce::uint32 modelFlags) const
{
    return isModelChecked (checkDevices, modelFlags);
}

void AppSetting::toggleDeviceChecked (juce::uint32 modelFlags)
{
    // Flags that match no family must stop at the range test, because getReference needs a valid
    // index.
    const auto index = checkIndexOfModel (modelFlags);
    if (! juce::isPositiveAndBelow (index, checkDevices.size()))
        return;

    auto& entry = checkDevices.getReference (index);
    if (entry == 1)
        entry = 0;
    else if (entry == 0)
        entry = 1;
}

void AppSetting::setDeviceChecked (bool value, juce::uint32 modelFlags)
{
    // The bit test lets one call reach several families. The row is used without a null test, so
    // the model table must have one for each index below kNumCheckDevices.
    for (int i = 0; i < kNumCheckDevices && i < checkDevices.size(); ++i)
        if ((modelFlags & modelRowOfCheckIndex (i)->family) != 0)
            checkDevices.set (i, value ? 1 : 0);
}

AppSetting::ReadResult AppSetting::readFromFile (const juce::File& file, juce::String* problem)
{
    // Tested first so that a missing file is not reported as a damaged one.
    if (! file.existsAsFile())
        return ReadResult::noFile;

    YXMLDocument document (file, kMaxFileBytes);
    auto* root = document.getDocumentElement();
    if (root == nullptr)
    {
        if (problem != nullptr)
            *problem = document.getProblem();
        return ReadResult::notParsed;
    }

    return load (root) ? ReadResult::loaded : ReadResult::loadFailed;
}

juce::File AppSetting::keepDamagedFile (const juce::File& file, juce::Time when)
{
    constexpr int kMaxTries = 100;
    const auto stem = file.getFileNameWithoutExtension() + ".damaged-" + when.formatted ("%Y-%m-%d_%H-%M-%S");
    for (int n = 1; n <= kMaxTries; ++n)
    {
        // The first try carries no number; the second ends in "(2)", as in
        // "Tweak&Pass.damaged-2026-12-16_10-22-05(2).xml".
        const auto kept = file.getSiblingFile (stem + (n > 1 ? "(" + juce::String (n) + ")" : juce::String())
                                               + file.getFileExtension());
        if (platform::renameWithoutReplacing (file, kept))
            return kept;
        if (! platform::entryExists (kept))
            break;   // the rename failed for another reason than the name being taken
    }
    return {};
}

bool AppSetting::writeToFile (const juce::File& file)
{
    juce::XmlElement root ("Setting");
    save (&root);

    // A failed or interrupted write leaves the old settings whole. The folder is made first, as
    // creating an empty target would.
    juce::MemoryOutputStream text;
    root.writeTo (text);   // UTF-8 without a byte-order mark, declaration with encoding UTF-8
    // The chain stops at the first failure, so nothing is written for an empty path or when the
    // folder cannot be made. createDirectory also succeeds when the folder is already there.
    const bool written = file != juce::File()
                      && file.getParentDirectory().createDirectory().wasOk()
                      && writeFileWhole (file, text.getData(), text.getDataSize()).wasOk();

    if (! written)
        juce::Logger::writeToLog ("Failed writing toolset file.");
    return written;
}

void AppSetting::setWindowPositionSource (std::function<bool (int& x, int& y)> source)
{
    // Replaces the earlier source for all objects; an empty function removes it. Whatever the
    // function captures must stay alive until the last save, or the source must be cleared first.
    windowPositionSource() = std::move (source);
}
} // namespace T913
