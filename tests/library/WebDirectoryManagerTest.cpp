// The online library's catalogue fetches and set downloads against the loopback server.
#include "OnlineFixture.h"

#include "library/OnlineSetDownload.h"

#include <juce_events/juce_events.h>


using namespace T913;
using namespace onlinetest;

namespace
{
using State = WebDirectoryManager::State;

// A model's label for the test name and its flag, a single bit.
struct ModelCase { const char* name; juce::uint32 flags; };
void PrintTo (const ModelCase& c, std::ostream* os) { *os << c.name; }
class OnlineModels : public OnlineTest, public ::testing::WithParamInterface<ModelCase> {};
} // namespace

// Runs the whole path for each model: fetch the catalogue, find the local folder, download one
// group and store it. A mix-up between two models would show in the requested path, the folder or
// the file name.
TEST_P (OnlineModels, AsksItsOwnCatalogueAndStoresInItsOwnFolder)
{
    const auto flags = GetParam().flags;
    // The extension has to be that of the model, because a group whose file name belongs to
    // another model is not written.
    const auto fileName = "Set." + groupExtensionOfModel (flags);
    server.setReply ("/files/" + fileName, { 200, groupText (flags, "Downloaded") });
    const auto entry = entryWith (flags, { server.urlFor ("/files/" + fileName) });

    // entryWith has already fetched the catalogue, and that is the one request expected so far.
    // The set file is asked for later, by downloadPatchSet.
    EXPECT_EQ (server.getRequestedPaths(), juce::StringArray (online::cataloguePathFor (flags)));
    EXPECT_EQ (manager.localFolderFor ((int) flags), modelFolder (flags).getFullPathName());

    const auto result = manager.downloadPatchSet (entry, (int) flags);
    EXPECT_TRUE (result.succeeded);
    EXPECT_EQ (result.failedFiles, 0);
    EXPECT_EQ (result.paths, juce::StringArray (modelFolder (flags).getChildFile (fileName).getFullPathName()));
    EXPECT_EQ (namesOf (result.sets), "Downloaded");
    // Compares the complete content of the folder, so a leftover temporary file would fail the
    // test too.
    EXPECT_EQ (filesBelow (modelFolder (flags)), std::set<juce::String> ({ fileName }));
}

// The flags are the ten single bits from 0x001 to 0x200. A later test uses the next bit, 0x400, as
// a model that does not exist.
INSTANTIATE_TEST_SUITE_P (Models, OnlineModels, ::testing::Values (
    ModelCase { "r4ko", 0x001 }, ModelCase { "r48ko", 0x002 }, ModelCase { "r6", 0x004 },
    ModelCase { "r48pa", 0x008 }, ModelCase { "r48te", 0x010 }, ModelCase { "r48wo", 0x020 },
    ModelCase { "l6", 0x040 }, ModelCase { "r9", 0x080 }, ModelCase { "r6q", 0x100 }, ModelCase { "r6v2", 0x200 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
namespace
{
/** How the second fetch goes wrong. The first one, against the same server, succeeded. */
struct FailureCase
{
    const char* name;
    /** The host the second fetch is asked at: "" none, "server" the loopback server, "closed"
        a port nobody listens on, anything else as it stands with "<port>" replaced. */
    const char* host;
    // The bodies "<valid>" and "<long>" are replaced by catalogues in the test; others are sent as
    // they stand. After status and body come the silence before the answer, the bytes per step,
    // the pause between steps and whether the length is announced.
    tptest::LoopbackHttpServer::Reply reply;
    // 0 where the host must be turned down or cannot be reached, 1 where the reply itself is at
    // fault. A second attempt after a bad reply would break the count.
    int requests;   // what the second fetch asks the server
};
void PrintTo (const FailureCase& c, std::ostream* os) { *os << c.name; }
class CatalogueFailures : public OnlineTest, public ::testing::WithParamInterface<FailureCase> {};

// Whole "<x/>" elements of 4 bytes fill the cap and the blank goes past it. A cap of 1000 bytes
// would give 250 copies and a body of 1001 bytes.
const juce::String overTheCap = juce::String::repeatedString ("<x/>", (int) online::kMaxCatalogueBytes / 4) + " ";
// Its set is called "Late" and the one from the first fetch "Kept", so the name left at the end
// tells which catalogue the manager holds.
juce::String validCatalogue()
{
    return catalogueOf ({ { "Late", { "http://h/late.r9a" } } });
}
/** A valid catalogue of some 20 KB: a trickle of it lasts seconds. */
juce::String longCatalogue()
{
    // The padding goes in before the closing tag, so the catalogue stays valid and time is the one
    // thing that can fail it. It adds 250 times 74 bytes; at 64 bytes every 50 ms that takes about
    // 14 seconds, against a deadline of 800 ms.
    return validCatalogue().replace ("</Patchsets>",
        juce::String::repeatedString ("<Patchset name=\"Padding\"><Urls><Url>http://h/p.r9a</Url></Urls></Patchset>", 250) + "</Patchsets>");
}
} // namespace

// Fetches twice with one manager. The first fetch fills it and the second goes wrong in the way
// the row describes; entries and local folder must remain those of the first.
TEST_P (CatalogueFailures, FailAndKeepTheEarlierEntries)
{
    const auto& c = GetParam();
    // The shorter deadline applies to the trickled row alone, so that the other rows fail for
    // their own reason and not for lack of time. It is set before the first fetch, which therefore
    // has to finish within it as well.
    if (c.reply.trickleBytes > 0)
        waits->onlineCatalogueDeadlineMs = 800;
    serveCatalogue (kModelR9, catalogueOf ({ { "Kept", { "http://h/k.r9a" } } }));
    ASSERT_EQ (fetch (kModelR9), WebDirectoryManager::Done);
    // Taken after the first fetch, so that the difference below counts the requests of the second
    // one alone.
    const int before = server.getRequestCount();

    auto reply = c.reply;
    if (reply.body == "<valid>")
        reply.body = validCatalogue();
    if (reply.body == "<long>")
        reply.body = longCatalogue();
    serveCatalogue (kModelR9, reply);
    const juce::String given (c.host);
    // The host changes after the first fetch, so the manager has to ask for it again each time.
    // For "closed" a temporary server supplies a port number and is destroyed at the end of the
    // statement, which leaves nobody listening there.
    host = given == "server" ? host
         : given == "closed" ? "127.0.0.1:" + juce::String (tptest::LoopbackHttpServer().getPort())
         : given.replace ("<port>", juce::String (server.getPort()));

    EXPECT_EQ (fetch (kModelR9), WebDirectoryManager::Failed);
    EXPECT_EQ (server.getRequestCount() - before, c.requests);
    const auto entries = manager.getEntries();
    // Stops here if the list is empty, since the next line reads its first element.
    ASSERT_EQ (entries.size(), 1);
    EXPECT_EQ (entries[0].name, "Kept");
    EXPECT_EQ (manager.localFolderFor (kModelR9), modelFolder (kModelR9).getFullPathName());
}

// The host rows offer a valid catalogue, so accepting such a host would show as a success. The 404
// and 500 rows carry a valid body too, which leaves the status as the sole reason to fail. With
// the length unannounced, the cap has to be enforced while the bytes arrive, not from the header.
INSTANTIATE_TEST_SUITE_P (Replies, CatalogueFailures, ::testing::Values (
    FailureCase { "no_host",              "",                       { 200, "<valid>" }, 0 },
    FailureCase { "host_with_slash",      "127.0.0.1:<port>/x",     { 200, "<valid>" }, 0 },
    FailureCase { "host_with_user",       "user@127.0.0.1:<port>",  { 200, "<valid>" }, 0 },
    FailureCase { "host_with_query",      "127.0.0.1:<port>?",      { 200, "<valid>" }, 0 },
    FailureCase { "host_with_blank",      "127.0.0.1 :<port>",      { 200, "<valid>" }, 0 },
    FailureCase { "refused_connection",   "closed",                 { 200, "<valid>" }, 0 },
    FailureCase { "empty_body",           "server",                 { 200, "" }, 1 },
    FailureCase { "html_error_page",      "server",                 { 200, "<html><body>Maintenance</body></html>" }, 1 },
    FailureCase { "not_found",            "server",                 { 404, "<valid>" }, 1 },
    FailureCase { "server_error",         "server",                 { 500, "<valid>" }, 1 },
    FailureCase { "no_patchsets",         "server",                 { 200, "<DownloadInfo><Sets/></DownloadInfo>" }, 1 },
    FailureCase { "trickle_past_deadline", "server",                { 200, "<long>", 0, 64, 50 }, 1 },
    FailureCase { "over_the_cap",         "server",                 { 200, overTheCap }, 1 },
    FailureCase { "over_the_cap_unannounced", "server",             { 200, overTheCap, 0, 0, 0, false }, 1 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (OnlineTest, EmptyListAndTheCatalogueOfAModelOfNoRow)
{
    // A catalogue that lists nothing is read; flags of no model ask nothing and fail, whatever
    // the earlier fetch held.
    serveCatalogue (kModelR6, "<x><Patchsets>text only<Other/></Patchsets></x>");
    // Text and unknown elements inside Patchsets are passed over. An empty list counts as a
    // success, unlike a reply with no Patchsets element at all.
    EXPECT_EQ (fetch (kModelR6), WebDirectoryManager::Done);
    EXPECT_TRUE (manager.getEntries().isEmpty());
    // The state is Done from the fetch before, and a request that is never sent must still turn it
    // to Failed.
    EXPECT_EQ (fetch (0x400), WebDirectoryManager::Failed);
    EXPECT_EQ (server.getRequestCount(), 1);
}

TEST_F (OnlineTest, TheWaitIsAnEventAndEndsWithTheFetch)
{
    // Must exceed the 1500 ms for which the server stays silent, or the fetch would fail before
    // the answer came.
    waits->onlineConnectMs = 5000;   // the server's silence before it answers is allowed
    serveCatalogue (kModelL6, tptest::LoopbackHttpServer::Reply { 200, catalogueOf ({ { "A", {} } }), 1500 });
    WebDirectoryManager fresh ([this] { return host; });
    // A manager that has not been started reports Busy too, so Busy alone does not mean that a
    // fetch is running.
    EXPECT_EQ (fresh.getState(), WebDirectoryManager::Busy);
    EXPECT_EQ (fresh.waitForCatalogue (10), WebDirectoryManager::Busy) << "nothing started: no wait";

    fresh.start ((int) kModelL6);
    // 50 ms end well inside the server's silence. A wait that runs out returns Busy and leaves the
    // fetch going, so the next call can wait for the same one.
    EXPECT_EQ (fresh.waitForCatalogue (50), WebDirectoryManager::Busy);
    // The 30 seconds are an upper bound; the wait is expected to return once the fetch has ended.
    EXPECT_EQ (fresh.waitForCatalogue (30000), WebDirectoryManager::Done);
    EXPECT_EQ (fresh.getEntries().size(), 1);
}

TEST_F (OnlineTest, ARunningFetchIsStoppedAndJoinedWithItsManager)
{
    // A catalogue trickled over minutes, fast enough for the connection's low-speed limit: only
    // the exit request can end the read in time.
    serveCatalogue (kModelR9, tptest::LoopbackHttpServer::Reply { 200, juce::String::repeatedString ("<x/>", 50000), 0, 200, 500 });
    // The body is 50000 times 4 bytes, sent 200 bytes every 500 ms, so it takes 500 seconds. A
    // deadline of 600 seconds lies beyond that and cannot be what ends the fetch.
    waits->onlineCatalogueDeadlineMs = 600000;
    auto fresh = std::make_unique<WebDirectoryManager> ([this] { return host; });
    fresh->start ((int) kModelR9);
    const auto limit = juce::Time::getMillisecondCounter() + 10000;
    // Waits until the server has seen the request, so that the manager is destroyed in the middle
    // of a read and not before the thread got going. The time limit keeps a fetch that never asks
    // from hanging the test.
    while (server.getRequestCount() == 0 && juce::Time::getMillisecondCounter() < limit)
        juce::Thread::yield();
    ASSERT_EQ (server.getRequestCount(), 1);

    const auto started = juce::Time::getMillisecondCounter();
    // Destroying the manager has to stop its fetch and wait for the thread, because the thread
    // works on the manager's own members.
    fresh.reset();
    // 20 seconds leave room for a slow machine yet stay far below the 500 the body would need.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 20000u) << "the fetch did not look at the exit request";
}

//==============================================================================
namespace
{
struct HostileCase { const char* name; const char* url; };
void PrintTo (const HostileCase& c, std::ostream* os) { *os << c.name; }
class HostileSetUrls : public OnlineTest, public ::testing::WithParamInterface<HostileCase> {};
} // namespace

// Offers a download whose URL must be refused before any request is made. Proof is the unchanged
// request count and an unchanged list of files below the scratch home.
TEST_P (HostileSetUrls, RequestNothingAndWriteNothing)
{
    // Every path such a URL could reach answers with a good group, and a good group file lies
    // where a "file:" URL points: whatever is fetched would be written.
    const auto group = groupText (kModelR9, "Hostile");
    for (auto* path : { "/", "/sets/", "/sets/..", "/..", "/.x.r9a", "/x.txt", "/%2e%2e", "/x.r9a", "/sets/x.r9a" })
        server.setReply (path, { 200, group });
    const auto local = tptest::makeScratchFolder ("hostile-source").getChildFile ("x.r9a");
    ASSERT_TRUE (local.replaceWithText (group));
    const auto port = juce::String (server.getPort());

    const auto url = juce::String (GetParam().url).replace ("<port>", port).replace ("<file>", local.getFullPathName());
    const auto entry = entryWith (kModelR9, { url });
    // Read after entryWith, whose catalogue fetch is a request too.
    const int requests = server.getRequestCount();
    const auto home = tptest::scratchHome();
    // Taken once the local group is written and the catalogue fetched, so that neither counts as a
    // change made by the download.
    const auto before = filesBelow (home);

    const auto result = manager.downloadPatchSet (entry, (int) kModelR9);

    EXPECT_FALSE (result.succeeded);
    EXPECT_EQ (result.failedFiles, 1);
    EXPECT_EQ (manager.getState(), WebDirectoryManager::Failed);
    EXPECT_EQ (server.getRequestCount(), requests) << "nothing may be requested";
    EXPECT_EQ (filesBelow (home), before) << "nothing may be written";
    // The download may or may not have created the model's folder by the time it refuses. What
    // must not happen is a plain file in its place.
    EXPECT_TRUE (modelFolder (kModelR9).isDirectory() || ! modelFolder (kModelR9).exists());

    juce::StringArray present;
    // The presence check has to turn the same names down, so it neither reports such a file as
    // present nor returns a path for it.
    EXPECT_FALSE (manager.allFilesPresent (&entry, present, (int) kModelR9));
    EXPECT_TRUE (present.isEmpty());
}

// The file and ftp rows end in a good name, x.r9a, so the scheme alone must rule them out. The
// header row contains a real line break, which would otherwise put a line of its own into the
// request. Several others leave no usable file name after the last slash, such as ".." or nothing.
INSTANTIATE_TEST_SUITE_P (Urls, HostileSetUrls, ::testing::Values (
    HostileCase { "empty_url",       "" },
    HostileCase { "empty_name",      "http://127.0.0.1:<port>/" },
    HostileCase { "dot_dot",         "http://127.0.0.1:<port>/sets/.." },
    HostileCase { "hidden_name",     "http://127.0.0.1:<port>/.x.r9a" },
    HostileCase { "other_extension", "http://127.0.0.1:<port>/x.txt" },
    HostileCase { "encoded_dots",    "http://127.0.0.1:<port>/%2e%2e" },
    HostileCase { "trailing_slash",  "http://127.0.0.1:<port>/sets/" },
    HostileCase { "file_scheme",     "file://<file>" },
    HostileCase { "ftp_scheme",      "ftp://127.0.0.1:<port>/x.r9a" },
    HostileCase { "header_injection", "http://127.0.0.1:<port>/x.r9a\r\nX: 1" },
    HostileCase { "backslashes",     "http://127.0.0.1:<port>/..\\..\\x.r9a" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
namespace
{
// One reply to a set download and whether a file may come of it.
struct SetFileCase
{
    const char* name;
    const char* fileName;
    tptest::LoopbackHttpServer::Reply reply;   // "<group>": a good R9 group, "<l6>": an L6 group
    // The test derives its other expectations from this: success flag, failure count, manager
    // state and whether the folder stays empty.
    bool written;
};
void PrintTo (const SetFileCase& c, std::ostream* os) { *os << c.name; }
class SetFileChecks : public OnlineTest, public ::testing::WithParamInterface<SetFileCase> {};

// Built like the oversized catalogue, with the cap for set files: whole 4-byte elements and then a
// blank to go past it.
const juce::String overTheSetCap = juce::String::repeatedString ("<x/>", (int) online::kMaxSetFileBytes / 4) + " ";
} // namespace

TEST_P (SetFileChecks, OnlyAGroupOfTheModelIsWritten)
{
    const auto& c = GetParam();
    // Shortens the deadline for the trickle that is meant to fail. The trickle that should succeed
    // keeps the fixture's longer wait.
    if (c.reply.trickleBytes > 0 && ! c.written)
        waits->onlineSetFileDeadlineMs = 800;
    auto reply = c.reply;
    // The table holds short placeholders, which are exchanged for real group texts here; a body
    // without a placeholder goes out unchanged.
    reply.body = reply.body.replace ("<group>", groupText (kModelR9, "Good")).replace ("<l6>", groupText (kModelL6, "L6"));
    server.setReply (juce::String ("/") + c.fileName, reply);
    const auto entry = entryWith (kModelR9, { server.urlFor (juce::String ("/") + c.fileName) });

    const auto result = manager.downloadPatchSet (entry, (int) kModelR9);

    EXPECT_EQ (result.succeeded, c.written);
    EXPECT_EQ (result.failedFiles, c.written ? 0 : 1);
    EXPECT_EQ (manager.getState(), c.written ? WebDirectoryManager::Done : WebDirectoryManager::Failed);
    // Looks below the whole online folder and not just the model's, so a file stored in the wrong
    // place or a temporary one left behind is noticed as well.
    EXPECT_EQ (filesBelow (onlineFolder).empty(), ! c.written);
}

// Content and name both have to fit the model: an L6 group called a.r9a is refused, and so is an
// R9 group called a.r6a. The 404 and 500 rows send a good group, so a program that looked at the
// body alone would write it.
INSTANTIATE_TEST_SUITE_P (Replies, SetFileChecks, ::testing::Values (
    SetFileCase { "good_group",          "a.r9a",  { 200, "<group>" }, true },
    SetFileCase { "trickle_in_time",     "a.r9a",  { 200, "<group>", 0, 131072, 20 }, true },
    SetFileCase { "empty_body",          "a.r9a",  { 200, "" }, false },
    SetFileCase { "not_xml",             "a.r9a",  { 200, "PK\x03\x04 archive" }, false },
    SetFileCase { "error_page",          "a.r9a",  { 200, "<html><body>Moved</body></html>" }, false },
    SetFileCase { "not_found",           "a.r9a",  { 404, "<group>" }, false },
    SetFileCase { "server_error",        "a.r9a",  { 500, "<group>" }, false },
    SetFileCase { "group_of_other_model", "a.r9a", { 200, "<l6>" }, false },
    SetFileCase { "name_says_other_kind", "a.r6a", { 200, "<group>" }, false },
    SetFileCase { "trickle_past_deadline", "a.r9a", { 200, "<group>", 0, 64, 50 }, false },
    SetFileCase { "over_the_cap",        "a.r9a",  { 200, overTheSetCap }, false },
    SetFileCase { "over_the_cap_unannounced", "a.r9a", { 200, overTheSetCap, 0, 0, 0, false }, false }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (OnlineTest, NoDownloadBeforeACatalogue)
{
    server.setReply ("/a.r9a", { 200, groupText (kModelR9, "A") });
    // Filled in by hand, because entryWith would fetch a catalogue first and so remove the very
    // condition under test.
    DL_FileInfo entry;
    entry.urls.add (server.urlFor ("/a.r9a"));
    const auto result = manager.downloadPatchSet (entry, (int) kModelR9);
    EXPECT_FALSE (result.succeeded);
    EXPECT_EQ (server.getRequestCount(), 0);
    juce::StringArray present;
    EXPECT_FALSE (manager.allFilesPresent (&entry, present, (int) kModelR9));
    // The local folder is known once a catalogue of that model has been fetched; until then the
    // path is empty.
    EXPECT_TRUE (manager.localFolderFor ((int) kModelR9).isEmpty());
}

// Both URLs end in Set.r9a and so lead to one local path. The files are taken in the order of the
// URLs, which makes the second group the one that stays.
TEST_F (OnlineTest, TwoUrlsWithOneFileNameTheSecondReplaces)
{
    server.setReply ("/a/Set.r9a", { 200, groupText (kModelR9, "First") });
    server.setReply ("/b/Set.r9a", { 200, groupText (kModelR9, "Second") });
    const auto entry = entryWith (kModelR9, { server.urlFor ("/a/Set.r9a"), server.urlFor ("/b/Set.r9a") });

    const auto result = manager.downloadPatchSet (entry, (int) kModelR9);

    const auto file = modelFolder (kModelR9).getChildFile ("Set.r9a");
    EXPECT_TRUE (result.succeeded);
    // The result names the path once, although two downloads wrote to it. The lists further down
    // go by URL and name it twice.
    EXPECT_EQ (result.paths, juce::StringArray (file.getFullPathName()));
    EXPECT_EQ (namesOf (result.sets), "Second");
    // Reads the file itself, since the group in the result could be right while the disk still
    // held the first one.
    PatchSet onDisk (kModelR9);
    ASSERT_TRUE (onDisk.loadFile (file.getFullPathName()));
    EXPECT_EQ (onDisk.name, "Second");

    juce::OwnedArray<PatchSet> held;
    // Looks up the group for each URL in what the manager holds and adds it to the array, so one
    // group can be added more than once.
    manager.collectPatchSets (&entry, held, (int) kModelR9);
    EXPECT_EQ (namesOf (held), "Second, Second") << "one group for the path, found once per URL";
    juce::StringArray present;
    EXPECT_TRUE (manager.allFilesPresent (&entry, present, (int) kModelR9));
    EXPECT_EQ (present, juce::StringArray (file.getFullPathName(), file.getFullPathName()));
    EXPECT_EQ (filesBelow (modelFolder (kModelR9)), std::set<juce::String> ({ "Set.r9a" })) << "no temporary file stays";
}

TEST_F (OnlineTest, ASecondFileFailingStillReportsTheFirstAndItsOwnFailure)
{
    server.setReply ("/one.r9a", { 200, groupText (kModelR9, "One") });
    const auto entry = entryWith (kModelR9, { server.urlFor ("/one.r9a"), server.urlFor ("/missing.r9a") });

    const auto result = manager.downloadPatchSet (entry, (int) kModelR9);

    // Success here means that at least one file arrived, so a caller who needs the complete set
    // has to look at failedFiles as well. The manager's state takes the stricter view and is
    // Failed.
    EXPECT_TRUE (result.succeeded);
    EXPECT_EQ (result.failedFiles, 1);
    EXPECT_EQ (manager.getState(), WebDirectoryManager::Failed);
    EXPECT_EQ (namesOf (result.sets), "One");
    EXPECT_EQ (filesBelow (modelFolder (kModelR9)), std::set<juce::String> ({ "one.r9a" }));
}

TEST_F (OnlineTest, ASuccessAfterAnEarlierFailureIsASuccess)
{
    server.setReply ("/good.r9a", { 200, groupText (kModelR9, "Good") });
    // Both sets come from one catalogue, so no new fetch lies between the two downloads that could
    // clear what the first one left behind.
    serveCatalogue (kModelR9, catalogueOf ({ { "Broken", { server.urlFor ("/gone.r9a") } },
                                             { "Fine", { server.urlFor ("/good.r9a") } } }));
    ASSERT_EQ (fetch (kModelR9), WebDirectoryManager::Done);
    const auto entries = manager.getEntries();
    ASSERT_EQ (entries.size(), 2);

    const auto broken = manager.downloadPatchSet (entries[0], (int) kModelR9);
    EXPECT_FALSE (broken.succeeded);
    EXPECT_EQ (broken.failedFiles, 1);

    const auto fine = manager.downloadPatchSet (entries[1], (int) kModelR9);
    EXPECT_TRUE (fine.succeeded);
    // The count has to start again with each download; a total kept in the manager would give 1
    // here.
    EXPECT_EQ (fine.failedFiles, 0) << "the earlier failure is not this download's";
}

// Downloads a group, changes what the server sends and downloads again while files cannot grow to
// the needed size. The old file, and the old group in the view, must come through unchanged.
TEST_F (OnlineTest, AReDownloadWhoseWriteFailsKeepsTheOldFile)
{
    server.setReply ("/g.r9a", { 200, groupText (kModelR9, "Old") });
    const auto entry = entryWith (kModelR9, { server.urlFor ("/g.r9a") });
    ASSERT_TRUE (manager.downloadPatchSet (entry, (int) kModelR9).succeeded);
    const auto file = modelFolder (kModelR9).getChildFile ("g.r9a");
    const auto oldText = file.loadFileAsString();
    server.setReply ("/g.r9a", { 200, groupText (kModelR9, "New") });

    // Files may not grow past a few bytes: the new file cannot be written, as on a full disk.
    SetDownloadResult result;
    {
        // The limit ends with this block, so the checks below run under normal conditions.
        tptest::ScopedFileSizeLimit small (256);
        // If the limit did not take hold, the second download would succeed and replace the old
        // file.
        ASSERT_TRUE (small.isActive());
        result = manager.downloadPatchSet (entry, (int) kModelR9);
    }

    EXPECT_FALSE (result.succeeded);
    EXPECT_TRUE (result.writeFailed);
    // The group arrived and was valid, so it does not count among the failed files; writeFailed
    // reports trouble with the local disk separately.
    EXPECT_EQ (result.failedFiles, 0);
    EXPECT_EQ (file.loadFileAsString(), oldText);
    juce::OwnedArray<PatchSet> held;
    manager.collectPatchSets (&entry, held, (int) kModelR9);
    EXPECT_EQ (namesOf (held), "Old") << "the view keeps the group of the file that stayed";
    // The part that was written before the limit must be gone again.
    EXPECT_EQ (filesBelow (modelFolder (kModelR9)), std::set<juce::String> ({ "g.r9a" }));
}

TEST_F (OnlineTest, ANewCatalogueStartsAnEmptyViewAndFilesStayPresent)
{
    server.setReply ("/g.r9a", { 200, groupText (kModelR9, "G") });
    const auto entry = entryWith (kModelR9, { server.urlFor ("/g.r9a") });
    ASSERT_TRUE (manager.downloadPatchSet (entry, (int) kModelR9).succeeded);

    // The same model is fetched again, so the folder on disk is the same while the groups held in
    // memory start afresh.
    ASSERT_EQ (fetch (kModelR9), WebDirectoryManager::Done);
    juce::OwnedArray<PatchSet> held;
    manager.collectPatchSets (&entry, held, (int) kModelR9);
    EXPECT_EQ (held.size(), 0) << "the new view holds only what was written since";
    juce::StringArray present;
    // Presence is decided by the disk and not by the view, so the file from before the new
    // catalogue still counts.
    EXPECT_TRUE (manager.allFilesPresent (&entry, present, (int) kModelR9));
    EXPECT_EQ (present, juce::StringArray (modelFolder (kModelR9).getChildFile ("g.r9a").getFullPathName()));

    DL_FileInfo noUrls;
    present.clear();
    // An entry without URLs has nothing missing and counts as complete, with an empty list of
    // paths. No entry at all, the null below, does not.
    EXPECT_TRUE (manager.allFilesPresent (&noUrls, present, (int) kModelR9));
    EXPECT_TRUE (present.isEmpty());
    EXPECT_FALSE (manager.allFilesPresent (nullptr, present, (int) kModelR9));

    // A folder where a file would be is not a downloaded file.
    DL_FileInfo folderNamed;
    folderNamed.urls.add (server.urlFor ("/d.r9a"));
    // The folder has exactly the name the file would have, so a test for mere existence would take
    // it for a finished download.
    ASSERT_TRUE (modelFolder (kModelR9).getChildFile ("d.r9a").createDirectory().wasOk());
    EXPECT_FALSE (manager.allFilesPresent (&folderNamed, present, (int) kModelR9));
}

//==============================================================================
TEST (OnlineSetDownloadProgress, FillsInFiveSeconds)
{
    // Progress is the elapsed time over 5000 ms, held at 1 from then on: 1000 ms give 0.2, 2500 ms
    // give 0.5 and 60000 ms still 1. It follows the clock, not the bytes received.
    struct Case { juce::uint32 ms; float progress; };
    for (auto c : { Case { 0, 0.0f }, Case { 1000, 0.2f }, Case { 2500, 0.5f }, Case { 5000, 1.0f }, Case { 60000, 1.0f } })
        EXPECT_FLOAT_EQ (OnlineSetDownload::progressAfter (c.ms), c.progress) << c.ms;
}

TEST_F (OnlineTest, ASetDownloadRunsOnItsThreadWhileTheWindowWaits)
{
    // The file comes slowly, so the window sees the job unfinished before it ends.
    server.setReply ("/slow.l6a", { 200, groupText (kModelL6, "Slow"), 0, 16384, 50 });
    const auto entry = entryWith (kModelL6, { server.urlFor ("/slow.l6a") });

    int windows = 0;
    bool sawUnfinished = false, windowOnMessageThread = false;
    // The callback plays the window: it is handed the running job and returns when the window
    // would close. Capturing by reference works because it is called before download() returns.
    const auto result = OnlineSetDownload::download (manager, entry, (int) kModelL6, [&] (ProgressWindowListener& job)
    {
        ++windows;
        // Asked at once, before any waiting. It would be false if the download ran to its end
        // before the window was opened.
        sawUnfinished = ! job.isFinished();
        // As the window's timer does: ask until the job says it is finished.
        const auto limit = juce::Time::getMillisecondCounter() + 30000;
        // The job finishes on its own thread while this one polls. After 30 seconds the loop gives
        // up, so a job that never reports its end does not keep the callback here.
        while (! job.isFinished() && juce::Time::getMillisecondCounter() < limit)
            juce::Thread::yield();
        // A real window may be used on the message thread only, so the callback has to run there
        // and the download elsewhere.
        windowOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        EXPECT_GE (job.getProgress(), 0.0f);
        job.progressWindowClosed();
        return true;
    });

    EXPECT_EQ (windows, 1);
    EXPECT_TRUE (sawUnfinished);
    EXPECT_TRUE (windowOnMessageThread);
    EXPECT_TRUE (result.succeeded);
    EXPECT_EQ (namesOf (result.sets), "Slow");

    // Without a window the download is waited for all the same.
    const auto again = OnlineSetDownload::download (manager, entry, (int) kModelL6, {});
    EXPECT_TRUE (again.succeeded);
    // Returning false stands for a window that did not run. The download is neither cancelled nor
    // left behind; its result is waited for as before.
    const auto refused = OnlineSetDownload::download (manager, entry, (int) kModelL6, [] (ProgressWindowListener&) { return false; });
    EXPECT_TRUE (refused.succeeded);
}
