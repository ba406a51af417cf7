// The online library in the tree against the loopback server: the root and its model folders, a
// folder filled from its catalogue on opening or click (once), failures and the message, a set
// downloaded on its first click behind the progress window, and what the views are given.
#include "LibraryTreeFixture.h"

#include "controller/InstController.h"
#include "guiservices/ProgressWindow.h"
#include "library/OnlineFixture.h"
#include "library/OnlineSetDownload.h"
#include "library/SP_TreeItemOnline.h"
#include "libraryfolders/OnlineCatalogue.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedLanguage.h"
#include "support/Screenshots.h"

namespace tptree
{
namespace
{
using onlinetest::catalogueOf;
using onlinetest::groupText;

class LibraryTreeOnline : public LibraryTreeFixture
{
protected:
    void SetUp() override
    {
        LibraryTreeFixture::SetUp();
        ASSERT_NE (server.getPort(), 0);
        timeouts->onlineConnectMs = 1000;
        timeouts->onlineCatalogueDeadlineMs = 20000;
        timeouts->onlineSetFileDeadlineMs = 20000;
        host = "127.0.0.1:" + juce::String (server.getPort());
        // The program's own progress window; the set downloads' ones are counted (a pedal's
        // areas are read behind one too).
        progressWindow = [this] (bool quiet, const juce::String& title, ProgressWindowListener& job)
        {
            if (dynamic_cast<OnlineSetDownload*> (&job) != nullptr)
                ++windows;
            ProgressWindow::runModal (quiet, title, job);
        };
    }

    /** Starts with the settings' host and display checks, the tree on the desktop. */
    void startOnline (std::initializer_list<const char*> models)
    {
        makeUserTree (settingsShowing (shownFamilies).replace ("</Setting>", "<OnlineHost>" + host + "</OnlineHost></Setting>"));
        startArea (models);
        main->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        main->setVisible (true);
        settle();
        recorder.clear();
        onlineFolder = AppPaths::getOnlineFolder (true);
    }

    void serveCatalogue (juce::uint32 flags, const juce::String& xml, int status = 200)
    {
        server.setReply (online::cataloguePathFor (flags), { status, xml });
    }

    /** The R9 catalogue of the tests: "Ambient" (one file), "Blues" (two files), "Empty" (none). */
    void serveR9Catalogue()
    {
        server.setReply ("/sets/ambient.r9a", { 200, groupText (kModelR9, "Ambient Pads") });
        server.setReply ("/sets/blues1.r9a", { 200, groupText (kModelR9, "Blues One") });
        server.setReply ("/sets/blues2.r9a", { 200, groupText (kModelR9, "Blues Two") });
        serveCatalogue (kModelR9, catalogueOf ({ { "Ambient", { server.urlFor ("/sets/ambient.r9a") } },
                                                 { "Blues", { server.urlFor ("/sets/blues1.r9a"), server.urlFor ("/sets/blues2.r9a") } },
                                                 { "Empty", {} } }));
    }

    int requestsFor (const juce::String& path) const
    {
        int n = 0;
        for (auto& p : server.getRequestedPaths())
            n += p == path ? 1 : 0;
        return n;
    }
    int catalogueRequests (juce::uint32 flags) const   { return requestsFor (online::cataloguePathFor (flags)); }

    SP_TreeItem* onlineRoot()                         { return tree().getOnlineRoot(); }
    SP_TreeItem* folder (const juce::String& code)
    {
        return SectionPatchTree::findItemByPath (tree().getRootItem(), SP_TreeItemOnlineMachineType::kKeyPrefix + code);
    }
    /** The set item of that name below the folder. */
    static SP_TreeItemOnlineFile* setIn (SP_TreeItem* parent, const juce::String& name)
    {
        for (int i = 0; parent != nullptr && i < parent->getNumSubItems(); ++i)
            if (auto* s = dynamic_cast<SP_TreeItemOnlineFile*> (parent->getSubItem (i)); s != nullptr && s->getName() == name)
                return s;
        return nullptr;
    }
    /** Opens the online root and the model's folder as the user does with their buttons. */
    SP_TreeItem* openFolder (const juce::String& code)
    {
        onlineRoot()->setOpen (true);
        drain();
        auto* f = folder (code);
        EXPECT_NE (f, nullptr) << code;
        if (f != nullptr)
            f->setOpen (true);
        drain();
        return folder (code);
    }

    juce::File modelFolder (juce::uint32 flags) const   { return onlineFolder.getChildFile (online::modelFolderFor (flags)); }
    static juce::String notConnectText()
    {
        return LocalizeManager::getInstance()->getString (WebDirectoryManager::kNotConnectKey);
    }

    /** Declared before the controller's owner goes: the tree's fetches are joined first. */
    tptest::LoopbackHttpServer server;
    juce::String host;
    juce::File onlineFolder;
    int windows = 0;
    BoxRecorder boxes;
};

/** How a model folder is first filled. */
struct FillCase { const char* name; bool byClick; };
void PrintTo (const FillCase& c, std::ostream* os) { *os << c.name; }
class LibraryTreeOnlineFill : public LibraryTreeOnline, public ::testing::WithParamInterface<FillCase> {};
} // namespace

TEST_F (LibraryTreeOnline, TheOnlineRootHoldsOneFolderPerModelShownAndComesBackClosed)
{
    shownFamilies = { 1, 1, 0, 0, 0, 1, 1, 1 };
    startOnline ({ "R9" });

    auto* root = onlineRoot();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getKind(), SP_TreeItem::kOnlineRoot);
    EXPECT_EQ (root->getPath(), "__ONLINE__");
    EXPECT_EQ (root->getName(), "Online Library");
    EXPECT_EQ (tree().getRootItem()->getSubItem (tree().getRootItem()->getNumSubItems() - 1), root) << "the last root";
    EXPECT_EQ (labelsBelow (root), "R4Ko / R4.8Ko, R6, L6, R9, R6v2 / R6Q");
    struct { const char* code; int flags; } folders[] = { { "R4Ko", 0x001 }, { "R6", 0x004 }, { "L6", 0x040 }, { "R9", 0x080 }, { "R6Q", 0x300 } };
    for (auto& f : folders)
    {
        auto* item = folder (f.code);
        ASSERT_NE (item, nullptr) << f.code;
        EXPECT_EQ (item->getKind(), SP_TreeItem::kOnlineModelFolder);
        EXPECT_EQ (item->getModelFlags(), f.flags) << f.code;
        EXPECT_FALSE (item->areChildrenBuilt());
    }

    // A click on the root shows an empty online work area; nothing is asked.
    press (root);
    EXPECT_EQ (shown().kind, PatchInfoFromTree::kOnlineSet);
    EXPECT_EQ (shown().set, nullptr);
    EXPECT_EQ (server.getRequestCount(), 0);

    serveR9Catalogue();
    openFolder ("R9");
    ASSERT_EQ (folder ("R9")->getNumSubItems(), 3);

    // A rebuild of the roots makes the online root anew: closed, its folders not yet filled.
    press (tree().getPCRoot());
    tree().setEnabledModels (tree().getEnabledModels());
    ASSERT_NE (onlineRoot(), nullptr);
    EXPECT_FALSE (onlineRoot()->isOpen());
    EXPECT_FALSE (folder ("R9")->areChildrenBuilt());
    EXPECT_EQ (folder ("R9")->getNumSubItems(), 0);
    EXPECT_EQ (catalogueRequests (kModelR9), 1);
}

TEST_P (LibraryTreeOnlineFill, AFolderIsFilledFromItsCatalogueOnceAndItsSetsShowWhatIsOnDisk)
{
    startOnline ({ "R9" });
    serveR9Catalogue();
    onlineRoot()->setOpen (true);
    drain();

    auto* r9 = folder ("R9");
    ASSERT_NE (r9, nullptr);
    if (GetParam().byClick)
        press (r9);
    else
        r9->setOpen (true);
    drain();

    r9 = folder ("R9");
    EXPECT_TRUE (r9->isOpen());
    EXPECT_TRUE (r9->areChildrenBuilt());
    EXPECT_EQ (labelsBelow (r9), "[R9]Ambient, [R9]Blues, [R9]Empty");
    EXPECT_EQ (catalogueRequests (kModelR9), 1);
    EXPECT_EQ (boxes.texts.size(), 0);

    // Nothing is downloaded yet: two sets are not, the set without files counts as downloaded,
    // and only a set with a local path can be dragged.
    auto* ambient = setIn (r9, "Ambient");
    auto* empty = setIn (r9, "Empty");
    ASSERT_NE (ambient, nullptr);
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (ambient->getKind(), SP_TreeItem::kOnlineSetMissing);
    EXPECT_EQ (ambient->getPath(), "");
    EXPECT_EQ (ambient->getModelFlags(), (int) kModelR9);
    EXPECT_EQ (ambient->getFileInfo()->urls, juce::StringArray (server.urlFor ("/sets/ambient.r9a")));
    EXPECT_EQ (empty->getKind(), SP_TreeItem::kOnlineSet);
    EXPECT_EQ (empty->getPath(), "");
    EXPECT_TRUE (empty->getDragSourceDescription().toString().isEmpty());
    EXPECT_EQ (server.getRequestCount(), 1) << "only the catalogue";

    if (GetParam().byClick)
    {
        EXPECT_EQ (shown().kind, PatchInfoFromTree::kOnlineSet);
        EXPECT_EQ (shown().set, nullptr);
    }

    // Later closings, openings and clicks of the filled folder ask nothing.
    r9->setOpen (false);
    r9->setOpen (true);
    press (tree().getPCRoot());
    press (folder ("R9"));
    press (folder ("R9"));
    EXPECT_EQ (catalogueRequests (kModelR9), 1);
    EXPECT_TRUE (folder ("R9")->areChildrenBuilt());
    EXPECT_EQ (folder ("R9")->getNumSubItems(), 3);
}

INSTANTIATE_TEST_SUITE_P (Ways, LibraryTreeOnlineFill, ::testing::Values (
    FillCase { "opening", false }, FillCase { "click", true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreeOnline, AFolderWhoseFillFailedIsClosedAndAsksAgainAtItsNextOpeningOrClick)
{
    startOnline ({ "R9" });
    serveCatalogue (kModelR9, "<html><body>Maintenance</body></html>", 500);

    auto* r9 = openFolder ("R9");
    EXPECT_EQ (boxes.texts, juce::StringArray (notConnectText()));
    EXPECT_FALSE (r9->isOpen());
    EXPECT_FALSE (r9->areChildrenBuilt());
    EXPECT_EQ (r9->getNumSubItems(), 0);
    EXPECT_EQ (catalogueRequests (kModelR9), 1);

    // A click after the failure asks again (and fails again).
    press (r9);
    EXPECT_EQ (boxes.texts.size(), 2);
    EXPECT_EQ (catalogueRequests (kModelR9), 2);
    EXPECT_FALSE (folder ("R9")->areChildrenBuilt());

    // The server is back: the next opening fills the folder.
    serveR9Catalogue();
    folder ("R9")->setOpen (true);
    drain();
    EXPECT_EQ (catalogueRequests (kModelR9), 3);
    EXPECT_TRUE (folder ("R9")->isOpen());
    EXPECT_EQ (labelsBelow (folder ("R9")), "[R9]Ambient, [R9]Blues, [R9]Empty");
    EXPECT_EQ (boxes.texts.size(), 2);
}

/** What the box says when a catalogue cannot be had: without a server in the settings, that no
    address is set; with a server that has no catalogue, that it could not be reached. */
struct NoCatalogueCase { const char* name; const char* locale; bool withHost; const char* key; };
void PrintTo (const NoCatalogueCase& c, std::ostream* os) { *os << c.name; }
class LibraryTreeNoCatalogue : public LibraryTreeOnline, public ::testing::WithParamInterface<NoCatalogueCase> {};

TEST_P (LibraryTreeNoCatalogue, TheBoxNamesTheCause)
{
    const auto& c = GetParam();
    useLanguage (c.locale);
    if (! c.withHost)
        host = "";
    startOnline ({ "R9" });
    if (! c.withHost)
        serveR9Catalogue();   // there, but nobody is told where
    // The box as it shows, in build/screenshots/online_<case>.png.
    YDialog::setOpenedHook ([this, &c] (YDialog& box)
    {
        boxes.texts.add (box.getText());
        expectWholeTextAndWriteShot (box, box.getText(), juce::String ("online_") + c.name);
        YDialog::closeCurrent();
    });

    auto* r9 = openFolder ("R9");
    const auto expected = LocalizeManager::getInstance()->getString (c.key);
    EXPECT_TRUE (expected.isNotEmpty());
    EXPECT_EQ (boxes.texts, juce::StringArray (expected));
    EXPECT_EQ (server.getRequestCount(), c.withHost ? 1 : 0);
    EXPECT_FALSE (r9->isOpen());
    EXPECT_EQ (r9->getNumSubItems(), 0);
    if (! c.withHost)
    {
        EXPECT_NE (expected, notConnectText());
    }
}

INSTANTIATE_TEST_SUITE_P (Causes, LibraryTreeNoCatalogue, ::testing::Values (
    NoCatalogueCase { "no_host_english", "C", false, WebDirectoryManager::kNoAddressKey },
    NoCatalogueCase { "no_host_japanese", "ja_JP.UTF-8", false, WebDirectoryManager::kNoAddressKey },
    NoCatalogueCase { "not_found_english", "C", true, WebDirectoryManager::kNotConnectKey },
    NoCatalogueCase { "not_found_japanese", "ja_JP.UTF-8", true, WebDirectoryManager::kNotConnectKey }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreeOnline, AFolderOfAModelNotShownClosesAtOnceAndIsNeverFilled)
{
    shownFamilies = { 1, 1, 1, 1, 1, 1, 0, 1 };
    startOnline ({ "R6" });
    serveR9Catalogue();
    EXPECT_EQ (folder ("R9"), nullptr);

    // A folder of the model standing there all the same (the checks changed under it).
    tree().addOnlineModelFolder (onlineRoot(), (int) kModelR9, "Menu/SubMenu/CheckDeviceR9", "R9");
    onlineRoot()->setOpen (true);
    drain();
    auto* r9 = folder ("R9");
    ASSERT_NE (r9, nullptr);
    EXPECT_FALSE (tree().isModelFolderShown (r9));

    r9->setOpen (true);
    drain();
    EXPECT_FALSE (r9->isOpen());
    press (r9);
    EXPECT_EQ (shown().kind, PatchInfoFromTree::kOnlineSet);
    EXPECT_FALSE (folder ("R9")->areChildrenBuilt());
    EXPECT_EQ (server.getRequestCount(), 0);
    EXPECT_EQ (boxes.texts.size(), 0);
}

TEST_F (LibraryTreeOnline, TheFirstClickDownloadsTheSetBehindTheProgressWindowAndTheViewsShowIt)
{
    startOnline ({ "R9" });
    serveR9Catalogue();
    // The first file comes in pieces, so the window is up while the thread works.
    server.setReply ("/sets/blues1.r9a", { 200, groupText (kModelR9, "Blues One"), 0, 65536, 100 });
    auto* r9 = openFolder ("R9");

    press (setIn (r9, "Blues"));

    EXPECT_EQ (windows, 1);
    EXPECT_EQ (boxes.texts.size(), 0);
    EXPECT_FALSE (tree().isOnlineDownloadBusy());
    auto* blues = setIn (folder ("R9"), "Blues");
    ASSERT_NE (blues, nullptr);
    const auto first = modelFolder (kModelR9).getChildFile ("blues1.r9a");
    EXPECT_TRUE (first.existsAsFile());
    EXPECT_TRUE (modelFolder (kModelR9).getChildFile ("blues2.r9a").existsAsFile());
    EXPECT_EQ (blues->getKind(), SP_TreeItem::kOnlineSet);
    EXPECT_TRUE (blues->isDownloaded());
    EXPECT_EQ (blues->getPath(), first.getFullPathName());
    EXPECT_EQ (blues->getDragSourceDescription().toString(), first.getFullPathName());
    ASSERT_NE (blues->getPatchSet(), nullptr);
    EXPECT_TRUE (blues->ownsPatchSet());
    EXPECT_EQ (blues->getPatchSet()->name, "Blues One");
    EXPECT_EQ (blues->getPatchSet()->filePath, first.getFullPathName());

    // The views show the downloaded group as an online one, titled with its place.
    EXPECT_EQ (shown().set, blues->getPatchSet());
    EXPECT_EQ (shown().kind, PatchInfoFromTree::kOnlineSet);
    {
        const juce::ScopedLock hold (workArea().getLock());
        EXPECT_EQ (workArea().getOnlineName(), "R9 > Blues");
        EXPECT_TRUE (workArea().isDownloaded());
        EXPECT_FALSE (workArea().getHideTitle());
    }
    EXPECT_EQ (tree().getCurrentPath(), first.getFullPathName());
    EXPECT_TRUE (wasUpdated (UiMask::kPatchView));

    // The online library's root lists the new files.
    auto* onlineLibrary = controller->getDirectories().getOnlineRoot();
    ASSERT_NE (onlineLibrary, nullptr);
    EXPECT_NE (onlineLibrary->findPatchSetInTree (first.getFullPathName()), nullptr);

    // Later clicks only show it again.
    const int before = server.getRequestCount();
    press (tree().getPCRoot());
    press (setIn (folder ("R9"), "Blues"));
    EXPECT_EQ (server.getRequestCount(), before);
    EXPECT_EQ (windows, 1);
    EXPECT_EQ (shown().set, setIn (folder ("R9"), "Blues")->getPatchSet());
}

TEST_F (LibraryTreeOnline, ASetWhoseItemGoesWhileItsWindowIsUpIsDownloadedAndNothingOfTheItemIsTouched)
{
    startOnline ({ "R9" });
    serveR9Catalogue();
    server.setReply ("/sets/ambient.r9a", { 200, groupText (kModelR9, "Ambient Pads"), 0, 65536, 100 });
    auto* ambient = setIn (openFolder ("R9"), "Ambient");
    ASSERT_NE (ambient, nullptr);

    // The first turn of the message loop is the progress window's: the roots are rebuilt there,
    // and the set's item with them.
    bool rebuilt = false;
    juce::MessageManager::callAsync ([this, &rebuilt]
    {
        rebuilt = juce::Component::getCurrentlyModalComponent() != nullptr;
        tree().setEnabledModels (tree().getEnabledModels());
    });
    pressNow (ambient, false);

    EXPECT_TRUE (rebuilt) << "the rebuild ran while the window was up";
    EXPECT_EQ (windows, 1);
    EXPECT_FALSE (tree().isOnlineDownloadBusy());
    EXPECT_TRUE (modelFolder (kModelR9).getChildFile ("ambient.r9a").existsAsFile());
    EXPECT_FALSE (folder ("R9")->areChildrenBuilt());
    EXPECT_EQ (shown().set, nullptr);
    EXPECT_EQ (shown().kind, PatchInfoFromTree::kOnlineSet);

    // The folder filled anew finds the set on disk.
    ambient = setIn (openFolder ("R9"), "Ambient");
    ASSERT_NE (ambient, nullptr);
    EXPECT_EQ (ambient->getKind(), SP_TreeItem::kOnlineSet);
    EXPECT_EQ (ambient->getPath(), modelFolder (kModelR9).getChildFile ("ambient.r9a").getFullPathName());
}

TEST_F (LibraryTreeOnline, ASetWhoseFilesAreOnDiskCanBeDraggedAtOnceAndIsStillDownloadedAtItsFirstClick)
{
    // Downloaded in an earlier run: the start's clean-up of the Temporary folder leaves it.
    onlineFolder = AppPaths::getOnlineFolder (true);
    const auto onDisk = modelFolder (kModelR9).getChildFile ("ambient.r9a");
    ASSERT_TRUE (onDisk.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (onDisk.replaceWithText (groupText (kModelR9, "From Last Time")));
    startOnline ({ "R9" });
    serveR9Catalogue();
    ASSERT_TRUE (onDisk.existsAsFile());

    auto* ambient = setIn (openFolder ("R9"), "Ambient");
    ASSERT_NE (ambient, nullptr);
    EXPECT_EQ (ambient->getKind(), SP_TreeItem::kOnlineSet);
    EXPECT_EQ (ambient->getPath(), onDisk.getFullPathName());
    EXPECT_EQ (ambient->getDragSourceDescription().toString(), onDisk.getFullPathName());
    ASSERT_NE (ambient->getPatchSet(), nullptr) << "read from the file, so that a drop or paste can copy it";
    EXPECT_EQ (ambient->getPatchSet()->name, "From Last Time");
    EXPECT_EQ (requestsFor ("/sets/ambient.r9a"), 0);

    press (ambient);
    EXPECT_EQ (requestsFor ("/sets/ambient.r9a"), 1);
    ambient = setIn (folder ("R9"), "Ambient");
    ASSERT_NE (ambient->getPatchSet(), nullptr);
    EXPECT_EQ (ambient->getPatchSet()->name, "Ambient Pads");
    EXPECT_EQ (shown().set, ambient->getPatchSet());
}

TEST_F (LibraryTreeOnline, AFailedDownloadIsReportedDownloadsNoMoreAndTheOnlineRootIsClosedNext)
{
    startOnline ({ "R9" });
    serveR9Catalogue();
    server.setReply ("/sets/ambient.r9a", { 404, "gone" });
    auto* ambient = setIn (openFolder ("R9"), "Ambient");
    ASSERT_NE (ambient, nullptr);

    // Two clicks before the tree's next turn: the second starts no download.
    EXPECT_TRUE (tree().itemClicked (ambient, 1));
    EXPECT_EQ (boxes.texts, juce::StringArray (notConnectText()));
    EXPECT_EQ (ambient->getKind(), SP_TreeItem::kOnlineSetMissing);
    EXPECT_EQ (ambient->getPath(), "");
    EXPECT_TRUE (ambient->wasDownloadAttempted());
    EXPECT_TRUE (tree().isOnlineFailurePending());
    EXPECT_EQ (shown().kind, PatchInfoFromTree::kOnlineSet);
    EXPECT_EQ (shown().set, nullptr);
    tree().itemClicked (ambient, 1);
    EXPECT_EQ (requestsFor ("/sets/ambient.r9a"), 1);
    EXPECT_EQ (windows, 1);
    EXPECT_FALSE (modelFolder (kModelR9).getChildFile ("ambient.r9a").exists());

    // Then the online root is closed and made anew, and the PC root is shown.
    drain();
    EXPECT_FALSE (tree().isOnlineFailurePending());
    EXPECT_FALSE (onlineRoot()->isOpen());
    EXPECT_EQ (folder ("R9")->getNumSubItems(), 0);
    EXPECT_FALSE (folder ("R9")->areChildrenBuilt());
    EXPECT_TRUE (tree().getPCRoot()->isSelected());
    EXPECT_EQ (shown().kind, PatchInfoFromTree::kPcGroupFile);
    EXPECT_EQ (boxes.texts.size(), 1);
}

TEST_F (LibraryTreeOnline, ASetThatCannotBeWrittenShowsNoMessageAndIsNotDownloadedAgain)
{
    startOnline ({ "R9" });
    serveR9Catalogue();
    // A folder stands where the file would go.
    ASSERT_TRUE (modelFolder (kModelR9).getChildFile ("ambient.r9a").createDirectory().wasOk());
    auto* ambient = setIn (openFolder ("R9"), "Ambient");
    ASSERT_NE (ambient, nullptr);

    press (ambient);
    press (tree().getPCRoot());
    press (setIn (folder ("R9"), "Ambient"));

    EXPECT_EQ (boxes.texts.size(), 0);
    EXPECT_FALSE (tree().isOnlineFailurePending());
    ambient = setIn (folder ("R9"), "Ambient");
    ASSERT_NE (ambient, nullptr) << "the online root stays";
    EXPECT_EQ (ambient->getKind(), SP_TreeItem::kOnlineSetMissing);
    EXPECT_EQ (ambient->getPath(), "");
    EXPECT_EQ (requestsFor ("/sets/ambient.r9a"), 1);
    EXPECT_TRUE (modelFolder (kModelR9).getChildFile ("ambient.r9a").isDirectory());
}

//==============================================================================
namespace
{
/** How a set not yet downloaded reaches the PC library. */
struct CopyCase { const char* name; bool byDrop; };
void PrintTo (const CopyCase& c, std::ostream* os) { *os << c.name; }
class LibraryTreeOnlineCopy : public LibraryTreeOnline, public ::testing::WithParamInterface<CopyCase> {};
} // namespace

TEST_P (LibraryTreeOnlineCopy, ASetNotYetDownloadedIsDownloadedFirstThenCopiedIntoTheLibrary)
{
    startOnline ({ "R9" });
    serveR9Catalogue();
    auto* ambient = setIn (openFolder ("R9"), "Ambient");
    ASSERT_NE (ambient, nullptr);
    ASSERT_EQ (ambient->getKind(), SP_TreeItem::kOnlineSetMissing);
    auto* pc = tree().getPCRoot();
    pc->setOpen (true);
    drain();

    if (GetParam().byDrop)
    {
        // The set is the tree's selection (its drag started there) and goes onto the PC root.
        ambient->setSelected (true, true);
        const auto row = pc->getItemPosition (true);
        const juce::Point<int> at (row.getX() + 30, view().getY() + row.getY() + pc->getItemHeight() / 2);
        tree().itemDropped (juce::DragAndDropTarget::SourceDetails (ambient->getDragSourceDescription(), &view(), at));
    }
    else
    {
        tree().performCommand (ambient, 2002, 1);
        const auto local = modelFolder (kModelR9).getChildFile ("ambient.r9a").getFullPathName();
        EXPECT_EQ (tree().getClipboardPath(), local) << "the clipboard keeps the downloaded file";
        tree().pasteInto (tree().getPCRoot(), true);
    }
    drain();

    EXPECT_EQ (requestsFor ("/sets/ambient.r9a"), 1);
    EXPECT_EQ (windows, 1);
    EXPECT_EQ (boxes.texts.size(), 0);
    ambient = setIn (folder ("R9"), "Ambient");
    ASSERT_NE (ambient, nullptr);
    EXPECT_EQ (ambient->getKind(), SP_TreeItem::kOnlineSet);

    // The copy is a group file of the library, listed and selected; the download stays.
    const auto copied = library.getChildFile ("ambient.r9a");
    EXPECT_TRUE (copied.existsAsFile());
    EXPECT_TRUE (modelFolder (kModelR9).getChildFile ("ambient.r9a").existsAsFile());
    auto* inLibrary = libraryRoot().findPatchSetInTree (copied.getFullPathName());
    ASSERT_NE (inLibrary, nullptr);
    EXPECT_EQ (inLibrary->name, "Ambient Pads");
    ASSERT_NE (item ("ambient.r9a"), nullptr);
    EXPECT_TRUE (item ("ambient.r9a")->isSelected());
}

INSTANTIATE_TEST_SUITE_P (Ways, LibraryTreeOnlineCopy, ::testing::Values (
    CopyCase { "copy_and_paste", false }, CopyCase { "drop", true }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
namespace
{
struct PictureCase { const char* name; const char* locale; };
void PrintTo (const PictureCase& c, std::ostream* os) { *os << c.name; }
class LibraryTreeOnlinePicture : public LibraryTreeOnline, public ::testing::WithParamInterface<PictureCase> {};
} // namespace

TEST_P (LibraryTreeOnlinePicture, TheTreeWithAnOpenModelFolderAndADownloadedSet)
{
    useLanguage (GetParam().locale);
    startOnline ({ "R9" });
    serveR9Catalogue();
    auto* r9 = openFolder ("R9");
    press (setIn (r9, "Ambient"));
    ASSERT_EQ (setIn (folder ("R9"), "Ambient")->getKind(), SP_TreeItem::kOnlineSet);
    controller->command (kSetFocusSection, 1, 0, 0, nullptr);
    drain();

    const auto shot = tree().createComponentSnapshot (tree().getLocalBounds());
    EXPECT_TRUE (tptest::saveScreenshot (shot, juce::String ("library_tree_online_") + GetParam().name));
}

INSTANTIATE_TEST_SUITE_P (Languages, LibraryTreeOnlinePicture, ::testing::Values (
    PictureCase { "en", "C" }, PictureCase { "ja", "ja_JP.UTF-8" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace tptree
