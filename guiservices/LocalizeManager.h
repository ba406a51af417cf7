#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace T913
{
/** Every text the program shows, looked up by a slash-separated key ("Menu/Title/File") in the
    message file of the user's language (English or Japanese), with the font to draw it in.

    The English message file is also built into the program: when the installed message file
    cannot be read, every text comes from the built-in one (so the menus, Quit among them, are
    never empty), and a key the installed file lacks takes the built-in English text.

    One instance, created on first use under a lock and deleted at shutdown; read-only once made,
    so any thread may ask it (MIDI input and drawing threads do). */
class LocalizeManager : public juce::DeletedAtShutdown
{
public:
    /** A manager for the index file and language given (tests); the program's own instance
        comes from getInstance. */
    LocalizeManager (const juce::File& languageDataFile, bool japanese);
    ~LocalizeManager() override;

    /** The program's instance: the install folder's "language_data.xml" in the language of the
        user's locale. Any thread. */
    static LocalizeManager* getInstance();
    /** Deletes the program's instance, so that the next getInstance reads the files again in
        the locale's language then. Tests only, with no other thread using the manager. */
    static void deleteInstance();

    /** The key's own text; empty when the key is in neither the installed nor the built-in
        message file, or its text is empty. */
    juce::String getString (const juce::String& key) const;
    /** The key's font ("font:win", "height:win"), else the basic font at 12; "Arial" 12 when not
        even the built-in message file could be read. */
    juce::Font getFont (const juce::String& key) const;
    /** "jp" or "en". */
    juce::String getLanguageCode() const                 { return languageCode; }

    /** True when the installed message file could not be read and the built-in texts are shown. */
    bool usesBuiltinTexts() const noexcept               { return messageElement == builtinMessage; }

    /** The note about the files of texts that could not be read: a line for the error log and the
        text the user is shown, naming each file. True the first time only, and only when a file
        could not be read (the index file or the message file). Any thread. */
    bool takeUnreadableFilesNote (juce::String& logLine, juce::String& userText);

private:
    const juce::XmlElement* findKey (const juce::String& key) const;
    void noteUnreadable (const juce::File& file, const juce::String& problem);

    std::unique_ptr<juce::XmlElement> builtinRoot;
    const juce::XmlElement* builtinMessage = nullptr;
    std::unique_ptr<juce::XmlElement> messageRoot;
    const juce::XmlElement* messageElement = nullptr;
    juce::String basicFontName;
    juce::String helpPath;
    juce::String languageCode;
    juce::StringArray unreadableFiles;   // "path (what was wrong)"
    std::atomic<bool> noteTaken { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalizeManager)
};

/** A plain look-and-feel whose popup menus use the localised menu font (key "Menu"). */
class LocalizeLookAndFeel : public juce::LookAndFeel_V2
{
public:
    juce::Font getPopupMenuFont() override;
};
} // namespace T913
