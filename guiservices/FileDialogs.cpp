/*
 * Turns a start path and extensions into a Request, has one chooser answer it and passes the file
 * back. Opening and saving share that path; saving then also completes the extension and may ask
 * about replacing a file. Two pieces of state are shared: the open flag, readable from other
 * threads, and the replacement function, which when set is used instead of the system's chooser. A
 * caller's result is written only on success.
 */
#include "guiservices/FileDialogs.h"

#include "guiservices/ApplicationModal.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/YDialog.h"

#include <atomic>

namespace T913
{
namespace
{
std::atomic<bool> chooserOpen { false };
FileDialogs::Chooser replacement;   // message thread

bool systemChooser (const FileDialogs::Request& request, juce::File& result)
{
    auto initial = request.folder;
    // The file name is passed on only together with a folder, as a child of it.
    if (initial != juce::File() && request.fileName.isNotEmpty())
        initial = initial.getChildFile (request.fileName);
    juce::FileChooser chooser (request.title, initial, request.patterns, true);
    // The argument true asks the chooser to warn before an existing file is overwritten;
    // chooseFileToSave relies on that for a name it leaves unchanged.
    const bool chosen = request.save ? chooser.browseForFileToSave (true) : chooser.browseForFileToOpen();
    if (! chosen || chooser.getResult() == juce::File())
        return false;
    result = chooser.getResult();
    return true;
}

/** Runs the chooser with the program's windows held and the open flag up. */
bool runChooser (const FileDialogs::Request& request, juce::File& result, juce::Component* owner)
{
    JUCE_ASSERT_MESSAGE_THREAD
    ApplicationModal modal (owner);
    chooserOpen = true;
    juce::File chosen;
    const bool ok = replacement ? replacement (request, chosen) : systemChooser (request, chosen);
    chooserOpen = false;
    if (! ok || chosen.getFileName().isEmpty())
        return false;
    result = chosen;
    return true;
}

juce::String patternsOf (const juce::StringArray& extensions)
{
    juce::StringArray patterns;
    // The extensions "r9p" and "r9g" become "*.r9p;*.r9g".
    for (auto& e : extensions)
        patterns.add ("*." + e);
    return patterns.joinIntoString (";");
}

/** Asked when the name the user gave became another, existing file. */
bool confirmReplace (const juce::File& file)
{
    auto* lm = LocalizeManager::getInstance();
    const auto name = file.getFileName();
    const auto sentence = lm->getString ("Dialog/FileExistsReplace");
    // Japanese is written without a space between the name and the sentence.
    const auto text = lm->getLanguageCode() == "jp" ? name + sentence : name + " " + sentence;
    return YDialog::showConfirm ({ lm->getString ("DialogButtons/FileExistsReplace"), lm->getString ("DialogButtons/Cancel") }, text);
}
} // namespace

FileDialogs::Request FileDialogs::makeRequest (bool save, const juce::String& startPath, const juce::String& patterns)
{
    Request r;
    r.save = save;
    r.title = "YOKA Tweak&Pass";
    r.patterns = patterns;
    if (startPath.isEmpty() || ! juce::File::isAbsolutePath (startPath))
    {
        // A relative path gives only a name: "songs/take.r6p" leaves "take.r6p" and an empty
        // folder. Without a slash the whole text is the name.
        r.fileName = startPath.fromLastOccurrenceOf ("/", false, false).substring (0, 259);
        return r;
    }
    const juce::File start (startPath);
    // This looks at the disk: a path to a folder that doesn't exist fails the test and is split
    // like a file's.
    if (start.isDirectory())
    {
        r.folder = start;
        return r;
    }
    r.folder = start.getParentDirectory();
    r.fileName = start.getFileName().substring (0, 259);
    return r;
}

bool FileDialogs::chooseFileToOpen (const juce::StringArray& extensions, const juce::String& startPath,
                                    juce::File& result, juce::Component* owner)
{
    return runChooser (makeRequest (false, startPath, patternsOf (extensions)), result, owner);
}

bool FileDialogs::chooseFileToSave (juce::File& result, const juce::String& startPath,
                                    const juce::String& extension, juce::Component* owner)
{
    juce::File chosen;
    if (! runChooser (makeRequest (true, startPath, patternsOf ({ extension })), chosen, owner))
        return false;

    const auto wanted = "." + extension;
    // For the extension "r6p", "take" becomes "take.r6p" and "take.R6P" becomes "take.R6P.r6p".
    if (chosen.getFileExtension() != wanted)
    {
        // The chooser asked about the name as typed; the file actually written is another one.
        chosen = juce::File (chosen.getFullPathName() + wanted);
        // runChooser has returned by now, so the open flag is down and its hold on the windows has
        // ended before this question appears.
        if (chosen.exists() && ! confirmReplace (chosen))
            return false;
    }
    result = chosen;
    return true;
}

bool FileDialogs::isOpen() noexcept
{
    return chooserOpen.load();
}

void FileDialogs::setChooser (Chooser chooser)
{
    replacement = std::move (chooser);
}
} // namespace T913
