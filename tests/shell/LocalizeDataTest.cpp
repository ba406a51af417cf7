// The message files the program ships: both languages hold the same keys, a text wherever one
// is shown, fonts that are installed here, and every key the program looks up.
#include "base/YXMLDocument.h"
#include "support/ScopedLanguage.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
// The folder is fixed at build time, so the tests that parse the files themselves read the build's
// install folder whatever the environment says.
const juce::File localizeFolder()
{
    return juce::File (TP_BUILD_INSTALL_DIR).getChildFile ("Localize");
}

// A key maps to an empty text when its element is there without text of its own, so an empty value
// and a missing key mean different things to the tests.
struct MessageFile
{
    std::map<juce::String, juce::String> texts;   // key -> own text
    std::set<juce::String> fonts;
};

juce::String ownText (const juce::XmlElement& e)
{
    juce::String text;
    for (auto* c = e.getFirstChildElement(); c != nullptr; c = c->getNextElement())
        if (c->isTextElement())
            text << c->getText();
    return text.trim();
}

// Walks the tree depth first, passing the path down as the key: Menu holding Title holding File
// gives "menu", "menu/title" and "menu/title/file". Siblings with the same tag share a key, and
// the text of the last one stays.
void collect (const juce::XmlElement& e, const juce::String& key, MessageFile& out)
{
    for (auto* c = e.getFirstChildElement(); c != nullptr; c = c->getNextElement())
    {
        if (c->isTextElement())
            continue;
        const auto childKey = key.isEmpty() ? c->getTagName() : key + "/" + c->getTagName();
        out.texts[childKey.toLowerCase()] = ownText (*c);
        if (c->hasAttribute ("font:win"))
            out.fonts.insert (c->getStringAttribute ("font:win"));
        collect (*c, childKey, out);
    }
}

// An unreadable file gives an empty result rather than a failure, so a test that loops over the
// result has to check first that it holds something.
MessageFile readMessageFile (const juce::String& name)
{
    MessageFile out;
    T913::YXMLDocument doc (localizeFolder().getChildFile (name));
    auto* root = doc.getDocumentElement();
    if (root == nullptr)
        return out;
    juce::String basic;
    T913::YXMLDocument::getTextByFilteredPath ("BasicFont/Platform,type=Win", basic, root);
    if (basic.isNotEmpty())
        out.fonts.insert (basic);
    if (auto* message = T913::YXMLDocument::getChildByPath (root, "Message"))
        collect (*message, {}, out);
    return out;
}

/** The font families installed here, as fontconfig lists them. */
juce::StringArray installedFamilies()
{
    juce::ChildProcess fcList;
    juce::StringArray families;
    if (! fcList.start (juce::StringArray { "fc-list", ":", "family" }))
        return families;
    // One line can carry several names of a font, as in "DejaVu Sans,DejaVu Sans Light", and each
    // name counts as a family of its own.
    for (auto& line : juce::StringArray::fromLines (fcList.readAllProcessOutput()))
        for (auto& family : juce::StringArray::fromTokens (line, ",", {}))
            families.addIfNotAlreadyThere (family.trim());
    return families;
}

struct LookedUpKey { bool shown; juce::String key; };

std::vector<LookedUpKey> lookedUpKeys()
{
    std::vector<LookedUpKey> keys;
    const auto table = tptest::testDataFolder().getChildFile ("localize").getChildFile ("LookedUpKeys.txt");
    for (auto& line : juce::StringArray::fromLines (table.loadFileAsString()))
    {
        const auto l = line.trim();
        if (l.isEmpty() || l.startsWith ("#"))
            continue;
        // "text Menu/Title/File" gives a shown key, while another first word asks only that the
        // key exists. A line without a space leaves the key empty, which no message file holds, so
        // the look-up test fails on it.
        keys.push_back ({ l.upToFirstOccurrenceOf (" ", false, false) == "text", l.fromFirstOccurrenceOf (" ", false, false).trim() });
    }
    return keys;
}

TEST (LocalizeData, IndexNamesBothMessageFiles)
{
    T913::YXMLDocument index (localizeFolder().getChildFile ("language_data.xml"));
    ASSERT_NE (index.getDocumentElement(), nullptr);
    for (auto* language : { "English", "Japanese" })
    {
        juce::String file;
        // If file ends up empty, getChildFile() gives the folder itself, which existsAsFile()
        // turns down.
        T913::YXMLDocument::getTextByFilteredPath (juce::String ("Language,type=") + language + "/MessageFile", file, index.getDocumentElement());
        EXPECT_TRUE (localizeFolder().getChildFile (file.trim()).existsAsFile()) << language;
    }
    // LocalizeManager falls back to this file by name when the index is of no use, so it has to
    // exist even if the index names another.
    EXPECT_TRUE (localizeFolder().getChildFile ("language_data_en.xml").existsAsFile());
}

TEST (LocalizeData, BothLanguagesHoldTheSameKeysWithTextsInTheSamePlaces)
{
    const auto en = readMessageFile ("language_data_en.xml");
    const auto jp = readMessageFile ("language_data_jp.xml");
    // Two unreadable files would both be empty and pass the loops below.
    ASSERT_FALSE (en.texts.empty());
    for (auto& [key, text] : en.texts)
    {
        auto other = jp.texts.find (key);
        ASSERT_NE (other, jp.texts.end()) << "only in English: " << key;
        EXPECT_EQ (text.isEmpty(), other->second.isEmpty()) << "text in one language only: " << key;
    }
    for (auto& entry : jp.texts)
        EXPECT_EQ (en.texts.count (entry.first), 1u) << "only in Japanese: " << entry.first;
}

TEST (LocalizeData, EveryFontNamedIsInstalled)
{
    const auto families = installedFamilies();
    ASSERT_FALSE (families.isEmpty()) << "fc-list gave no families";
    for (auto* file : { "language_data_en.xml", "language_data_jp.xml" })
    {
        const auto parsed = readMessageFile (file);
        EXPECT_FALSE (parsed.fonts.empty()) << file;
        for (auto& font : parsed.fonts)
            EXPECT_TRUE (families.contains (font)) << file << " names a font not installed: " << font;
    }
}

TEST (LocalizeData, EveryKeyTheProgramLooksUpIsThereInBothLanguages)
{
    const auto keys = lookedUpKeys();
    // A missing table reads as empty text and gives no keys; this floor keeps the test from
    // passing with little or nothing checked.
    ASSERT_GT (keys.size(), 100u);
    for (auto* file : { "language_data_en.xml", "language_data_jp.xml" })
    {
        const auto parsed = readMessageFile (file);
        for (auto& k : keys)
        {
            auto found = parsed.texts.find (k.key.toLowerCase());
            ASSERT_NE (found, parsed.texts.end()) << file << " lacks " << k.key;
            if (k.shown)
            {
                EXPECT_TRUE (found->second.isNotEmpty()) << file << " has no text for " << k.key;
            }
        }
    }
}

TEST (LocalizeData, SelfUpdateAddressesStayOnThisMachine)
{
    const auto en = readMessageFile ("language_data_en.xml");
    int addresses = 0;
    // An https address is picked up here too and then fails the prefix check.
    for (auto& [key, text] : en.texts)
        if (key.startsWith ("selfupgrade/") && text.startsWith ("http"))
        {
            ++addresses;
            EXPECT_TRUE (text.startsWith ("http://127.0.0.1:")) << key << " " << text;
        }
    // The exact count of 18 keeps the loop from passing when nothing matches, so adding or
    // removing an address means changing it here.
    EXPECT_EQ (addresses, 2 + 2 * 8);
}

TEST (LocalizeData, ProgramReadsTheShippedFilesInEachLanguage)
{
    {
        tptest::ScopedLanguage english ("en_US.UTF-8");
        auto* lm = T913::LocalizeManager::getInstance();
        EXPECT_EQ (lm->getString ("AllMenu/Display/m11"), "R6v2 / R6Q");
        EXPECT_EQ (lm->getFont ("Dialog/Main").getTypefaceName(), "DejaVu Sans");
    }
    {
        tptest::ScopedLanguage japanese ("ja_JP.UTF-8");
        auto* lm = T913::LocalizeManager::getInstance();
        EXPECT_EQ (lm->getString ("DialogButtons/Cancel"), juce::String (juce::CharPointer_UTF8 ("キャンセル")));
        EXPECT_EQ (lm->getFont ("Dialog/Main").getTypefaceName(), "IPAGothic");
    }
}
} // namespace
