#pragma once

// A download manager against the loopback server, with short waits and a fresh Online folder.
#include "library/WebDirectoryManager.h"
#include "core/PatchSet.h"
#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "base/Timeouts.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <set>

namespace onlinetest
{
/** The text of a patch-group file of the model holding a set named `name`. */
inline juce::String groupText (juce::uint32 flags, const juce::String& name)
{
    T913::PatchSet set (flags);
    set.name = name;
    const auto file = tptest::scratchHome().getChildFile ("group-source." + T913::groupExtensionOfModel (flags));
    EXPECT_TRUE (set.saveFile (file).wasOk());
    const auto text = file.loadFileAsString();
    file.deleteFile();
    return text;
}

/** A catalogue document with one "Patchset" per name, each with its URLs. */
inline juce::String catalogueOf (std::initializer_list<std::pair<const char*, juce::StringArray>> sets)
{
    juce::XmlElement root ("DownloadInfo");
    auto* list = root.createNewChildElement ("Patchsets");
    for (auto& [name, urls] : sets)
    {
        auto* set = list->createNewChildElement ("Patchset");
        set->setAttribute ("name", name);
        auto* urlList = set->createNewChildElement ("Urls");
        for (auto& url : urls)
            urlList->createNewChildElement ("Url")->addTextElement (url);
    }
    return root.toString();
}

/** Every file below the folder, as relative paths. */
inline std::set<juce::String> filesBelow (const juce::File& folder)
{
    std::set<juce::String> names;
    for (auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
        names.insert (f.getRelativePathFrom (folder));
    return names;
}

inline juce::String namesOf (const juce::OwnedArray<T913::PatchSet>& sets)
{
    juce::StringArray names;
    for (auto* s : sets)
        names.add (s != nullptr ? s->name : juce::String ("(none)"));
    return names.joinIntoString (", ");
}

class OnlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (server.getPort(), 0);
        // A short silence ends a read soon; the deadlines, which tests of them shorten, leave room
        // for slow builds (sanitizers) to read the largest groups.
        waits->onlineConnectMs = 1000;
        waits->onlineCatalogueDeadlineMs = 20000;
        waits->onlineSetFileDeadlineMs = 20000;
        host = "127.0.0.1:" + juce::String (server.getPort());
        onlineFolder = T913::AppPaths::getOnlineFolder (true);
        onlineFolder.deleteRecursively();
        ASSERT_TRUE (onlineFolder.createDirectory().wasOk());
    }

    void serveCatalogue (juce::uint32 flags, const juce::String& xml)
    {
        serveCatalogue (flags, tptest::LoopbackHttpServer::Reply { 200, xml });
    }

    void serveCatalogue (juce::uint32 flags, tptest::LoopbackHttpServer::Reply reply)
    {
        server.setReply (T913::online::cataloguePathFor (flags), std::move (reply));
    }

    T913::WebDirectoryManager::State fetch (juce::uint32 flags)
    {
        manager.start ((int) flags);
        return manager.waitForCatalogue (30000);
    }

    /** Serves the catalogue of one set with the URLs, fetches it and gives its entry. */
    T913::DL_FileInfo entryWith (juce::uint32 flags, const juce::StringArray& urls)
    {
        serveCatalogue (flags, catalogueOf ({ { "Set", urls } }));
        EXPECT_EQ (fetch (flags), T913::WebDirectoryManager::Done);
        const auto entries = manager.getEntries();
        EXPECT_EQ (entries.size(), 1);
        return entries.isEmpty() ? T913::DL_FileInfo() : entries.getFirst();
    }

    juce::File modelFolder (juce::uint32 flags) const
    {
        return onlineFolder.getChildFile (T913::online::modelFolderFor (flags));
    }

    T913::ScopedTimeouts waits;
    tptest::LoopbackHttpServer server;
    juce::String host;
    juce::File onlineFolder;
    // Last, so that its thread is joined before the server goes.
    T913::WebDirectoryManager manager { [this] { return host; } };
};
} // namespace onlinetest
