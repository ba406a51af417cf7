#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace T913
{
/** The file choosers for opening and saving files, titled "YOKA Tweak&Pass". While one is open
    the program's windows take no input and isOpen answers true. Message thread, except isOpen. */
class FileDialogs
{
public:
    /** Asks for an existing file with one of the extensions (without dots). startPath: a folder
        to open in, or a file whose folder is opened with its name filled in. True when a file
        was chosen; result is then that file. */
    static bool chooseFileToOpen (const juce::StringArray& extensions, const juce::String& startPath,
                                  juce::File& result, juce::Component* owner);
    /** Asks for a file to save to. A chosen name whose extension is not "." + extension (with
        case) gets it appended; when that file exists, the user is asked whether to replace it.
        True when a file was chosen (and any replacement agreed). */
    static bool chooseFileToSave (juce::File& result, const juce::String& startPath,
                                  const juce::String& extension, juce::Component* owner);
    /** True while a chooser is open. Any thread. */
    static bool isOpen() noexcept;

    /** What a chooser is asked to show. */
    struct Request
    {
        bool save = false;
        juce::String title;
        /** The folder to open in; an empty File when the start path names none. */
        juce::File folder;
        /** The file name filled in (at most 259 characters); empty for a folder start path. */
        juce::String fileName;
        /** "*.r6p" or "*.r9p;*.r9g". */
        juce::String patterns;
    };
    /** Shows a chooser for the request; true with result set when a file was chosen. */
    using Chooser = std::function<bool (const Request& request, juce::File& result)>;

    /** Replaces the system's chooser (tests answer choosers through it); an empty function
        brings the system's chooser back. */
    static void setChooser (Chooser chooser);

    /** The request a chooser gets for a start path (the folder and the file name parts). */
    static Request makeRequest (bool save, const juce::String& startPath, const juce::String& patterns);
};
} // namespace T913
