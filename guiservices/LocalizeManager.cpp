/*
 * Finds the program's texts and fonts by slash-separated keys. Construction reads an index file,
 * picks the entry for Japanese or English, loads the message file named there and also parses the
 * built-in English file. Lookups walk the loaded tree first and the built-in one second, so a
 * missing key or an unreadable file can still give a text. Files that failed are noted during
 * construction and reported once, as a log line and a message for the user.
 */
#include "guiservices/LocalizeManager.h"

#include "base/AppPaths.h"
#include "base/LazySingleton.h"
#include "base/YXMLDocument.h"
#include "platform/UserLocale.h"

namespace T913
{
/** The English message file as the build found it in install/Localize (made by the build). */
juce::String builtinEnglishMessageFile();

namespace
{
LazySingleton<LocalizeManager>& managerHolder()
{
    static LazySingleton<LocalizeManager> holder;
    return holder;
}

/** The element's direct text parts, joined in order. */
juce::String ownText (const juce::XmlElement& e)
{
    juce::String text;
    for (auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (child->isTextElement())
            text << child->getText();
    return text;
}

} // namespace

LocalizeManager* LocalizeManager::getInstance()
{
    return managerHolder().get ([]
    {
        return new LocalizeManager (AppPaths::getLanguageDataFile(), platform::isJapaneseJapanLocale());
    });
}

void LocalizeManager::deleteInstance()
{
    managerHolder().destroy();
}

LocalizeManager::LocalizeManager (const juce::File& indexFile, bool japanese)
{
    const juce::String language = japanese ? "Japanese" : "English";
    languageCode = japanese ? "jp" : "en";

    juce::String messageFileName;
    {
        YXMLDocument index (indexFile);
        if (auto* root = index.getDocumentElement())
        {
            YXMLDocument::getTextByFilteredPath ("Language,type=" + language + "/MessageFile", messageFileName, root);
            juce::String documentPath;
            YXMLDocument::getTextByFilteredPath ("Language,type=" + language + "/DocumentPath", documentPath, root);
            helpPath = "Documentation\\" + documentPath + "\\index.htm";
        }
        else
        {
            noteUnreadable (indexFile, index.getProblem());
        }
    }
    if (messageFileName.trim().isEmpty())
    {
        juce::Logger::writeToLog ("Localize file has not been parsed correctly.");
        messageFileName = "language_data_en.xml";
    }

    const auto messageFile = indexFile.getParentDirectory().getChildFile (messageFileName.trim());
    // Stands only if the folder check below fails; the other branches replace it.
    juce::String problem = "not in the folder of texts";
    // A name such as "sub/texts.xml" or "../texts.xml" resolves to another parent folder and isn't
    // loaded.
    if (messageFile.getParentDirectory() == indexFile.getParentDirectory())
    {
        YXMLDocument doc (messageFile);
        if (doc.getDocumentElement() != nullptr)
        {
            // A copy, because doc goes at the end of this block while messageElement keeps
            // pointing into the tree. messageRoot must therefore live as long as lookups are made.
            messageRoot = std::make_unique<juce::XmlElement> (*doc.getDocumentElement());
            YXMLDocument::getTextByFilteredPath ("BasicFont/Platform,type=Win", basicFontName, messageRoot.get());
            messageElement = YXMLDocument::getChildByPath (messageRoot.get(), "Message");
            // Set on success too, but used only when messageElement is null.
            problem = "no Message element";
        }
        else
        {
            problem = doc.getProblem();
        }
    }

    // Parsed even when the installed file was read, since findKey falls back to it key by key.
    YXMLDocument builtin (builtinEnglishMessageFile());
    if (auto* root = builtin.getDocumentElement())
    {
        builtinRoot = std::make_unique<juce::XmlElement> (*root);
        builtinMessage = YXMLDocument::getChildByPath (builtinRoot.get(), "Message");
    }

    if (messageRoot == nullptr || messageElement == nullptr)
    {
        juce::Logger::writeToLog ("Message file has not been parsed correctly.");
        noteUnreadable (messageFile, problem);
        // Every text from the built-in English file, in its fonts.
        messageElement = builtinMessage;
        // A message file that parsed but had no Message element may have left its font name here.
        basicFontName.clear();
        YXMLDocument::getTextByFilteredPath ("BasicFont/Platform,type=Win", basicFontName, builtinRoot.get());
    }
}

void LocalizeManager::noteUnreadable (const juce::File& file, const juce::String& problem)
{
    unreadableFiles.add (file.getFullPathName() + (problem.isNotEmpty() ? " (" + problem + ")" : juce::String()));
}

bool LocalizeManager::takeUnreadableFilesNote (juce::String& logLine, juce::String& userText)
{
    // The order matters: a call with no noted files doesn't use up the note. exchange returns the
    // old value, so of several callers just one gets true.
    if (unreadableFiles.isEmpty() || noteTaken.exchange (true))
        return false;

    logLine = juce::String (usesBuiltinTexts() ? "Message file has not been parsed correctly, the built-in English texts are used: "
                                               : "Localize file has not been parsed correctly, the English message file is used: ")
            + unreadableFiles.joinIntoString ("; ");
    juce::StringArray paths;
    // Entries look like "path (problem)"; the user is shown the path, while the log line keeps the
    // reason too.
    for (auto& entry : unreadableFiles)
        paths.add (entry.upToLastOccurrenceOf (" (", false, false));
    userText = getString ("Dialog/TextFileUnreadable") + "\n\n" + paths.joinIntoString ("\n");
    return true;
}

LocalizeManager::~LocalizeManager()
{
    // A manager made for a test is not the program's instance and leaves it alone.
    managerHolder().forget (this);
}

const juce::XmlElement* LocalizeManager::findKey (const juce::String& key) const
{
    // Each tree is walked from its top: if the installed file has "Dialog" but no "Title" in it,
    // "Dialog/Title" is looked up whole in the built-in one.
    const auto steps = juce::StringArray::fromTokens (key, "/", {});
    // The installed file first; a key it lacks is taken from the built-in English file.
    for (auto* start : { messageElement, builtinMessage })
    {
        const juce::XmlElement* e = start;
        // A null start or a step without a match ends the walk. Just the first child with a
        // matching name is followed; later siblings of that name are not searched.
        for (int i = 0; e != nullptr && i < steps.size(); ++i)
        {
            const juce::XmlElement* next = nullptr;
            for (auto* child = e->getFirstChildElement(); child != nullptr; child = child->getNextElement())
                if (! child->isTextElement() && child->getTagName().equalsIgnoreCase (steps[i]))
                {
                    next = child;
                    break;
                }
            e = next;
        }
        if (e != nullptr)
            return e;
    }
    return nullptr;
}

juce::String LocalizeManager::getString (const juce::String& key) const
{
    if (auto* e = findKey (key))
        return ownText (*e);
    return {};
}

juce::Font LocalizeManager::getFont (const juce::String& key) const
{
    // Null here means that neither file gave a Message element, so no key can be found.
    if (messageElement == nullptr)
        return juce::Font ("Arial", 12.0f, juce::Font::plain);
    auto* e = findKey (key);
    if (e == nullptr)
        return juce::Font (basicFontName, 12.0f, juce::Font::plain);
    // The element may come from the built-in file; without its own font attribute it still takes
    // basicFontName, which may be the installed file's.
    const auto name = e->hasAttribute ("font:win") ? e->getStringAttribute ("font:win") : basicFontName;
    // A height that isn't a number reads as 0, and the last line turns zero or less into 12.
    const auto height = e->hasAttribute ("height:win") ? (float) e->getStringAttribute ("height:win").getDoubleValue() : 12.0f;
    return juce::Font (name, height > 0.0f ? height : 12.0f, juce::Font::plain);
}

juce::Font LocalizeLookAndFeel::getPopupMenuFont()
{
    return LocalizeManager::getInstance()->getFont ("Menu");
}
} // namespace T913
