#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace T913
{
/** Every text the program shows, looked up by a slash-separated key ("Menu/Title/File") in the
    message file of the user's language (English or Japanese), with the font to draw it in.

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

    /** The key's own text; empty when the key or its text is missing. */
    juce::String getString (const juce::String& key) const;
    /** The key's font ("font:win", "height:win"), else the basic font at 12; "Arial" 12 without
        a message file. */
    juce::Font getFont (const juce::String& key) const;
    /** "jp" or "en". */
    juce::String getLanguageCode() const                 { return languageCode; }

private:
    const juce::XmlElement* findKey (const juce::String& key) const;

    std::unique_ptr<juce::XmlElement> messageRoot;
    const juce::XmlElement* messageElement = nullptr;
    juce::String basicFontName;
    juce::String helpPath;
    juce::String languageCode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalizeManager)
};

/** A plain look-and-feel whose popup menus use the localised menu font (key "Menu"). */
class LocalizeLookAndFeel : public juce::LookAndFeel_V2
{
public:
    juce::Font getPopupMenuFont() override;
};
} // namespace T913
