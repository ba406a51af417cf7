#pragma once

#include "PatchViewAreaFixture.h"
#include "library/LibraryFolderFixture.h"

#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "guiservices/YDialog.h"
#include "guiservices/YDialogWindow.h"
#include "library/SP_TreeItem.h"
#include "library/SectionPatchTree.h"
#include "libraryfolders/DirectoryManager.h"

#include <array>

namespace tptree
{
using namespace T913;
using namespace tpviews;

/** A settings file whose display checks of the model families are the entries given, in the
    file's order (R4Ko, R6, R4.8Pa, R4.8Te, R4.8Wo, L6, R9, R6v2/R6Q). */
inline juce::String settingsShowing (const std::array<int, 8>& families)
{
    static const char* const tags[] = { "R4Ko", "R6", "R4_8Pa", "R4_8Te", "R4_8Wo", "L6", "R9", "R6v2_R6Q" };
    juce::String checks;
    for (int i = 0; i < 8; ++i)
        checks << "<" << tags[i] << ">" << families[(size_t) i] << "</" << tags[i] << ">";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Setting><EasyBoot>1</EasyBoot><CheckDevices>"
           + checks + "</CheckDevices></Setting>\n";
}

/** The real main component with test views and the real tree, on emulated pedals, over a PC
    library made on disk before the start (the controller scans it once while it starts). */
class LibraryTreeFixture : public PatchViewAreaFixture
{
protected:
    void SetUp() override
    {
        PatchViewAreaFixture::SetUp();
        library = AppPaths::getPatchGroupFolder (true);
    }

    void TearDown() override
    {
        if (main != nullptr && main->isOnDesktop())
            main->removeFromDesktop();
        stopArea();
        PatchViewAreaFixture::TearDown();
    }

    /** Starts on the pedals with the main component on the desktop (the tree's popups and
        labels need a window), the tree laid out and its first messages delivered. */
    void startTree (std::initializer_list<const char*> models)
    {
        writeShownModels();
        startArea (models);
        main->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        main->setVisible (true);
        settle();
        recorder.clear();
    }

    /** The user's settings file with the display checks of shownFamilies. */
    void writeShownModels()      { makeUserTree (settingsShowing (shownFamilies)); }

    SectionPatchTree& tree()                     { return main->getTree(); }
    juce::TreeView& view()                       { return *tree().getTreeView(); }
    DirectoryManager& libraryRoot()              { return *controller->getDirectories().getLocalRoot(); }

    juce::String pathOf (const juce::String& relative) const
    {
        return relative.isEmpty() ? library.getFullPathName() : library.getChildFile (relative).getFullPathName();
    }

    /** The item of a path below the library folder ("" is the PC root). */
    SP_TreeItem* item (const juce::String& relative)
    {
        return SectionPatchTree::findItemByPath (tree().getRootItem(), pathOf (relative));
    }

    /** Opens the PC root and every folder item below it, then lets the tree lay them out. */
    void openAll()
    {
        std::function<void (juce::TreeViewItem*)> open = [&] (juce::TreeViewItem* i)
        {
            i->setOpen (true);
            for (int k = 0; k < i->getNumSubItems(); ++k)
                open (i->getSubItem (k));
        };
        open (tree().getPCRoot());
        drain();
    }

    /** The labels of the item's sub-items, "A, B". */
    static juce::String labelsBelow (juce::TreeViewItem* parent)
    {
        juce::StringArray labels;
        for (int i = 0; parent != nullptr && i < parent->getNumSubItems(); ++i)
            if (auto* sub = dynamic_cast<SP_TreeItem*> (parent->getSubItem (i)))
                labels.add (sub->getLabel());
        return labels.joinIntoString (", ");
    }

    /** A press (and its release) on an item as the user makes it, through the tree view's
        content and the panel's mouse listener; right presses with rightButton. */
    void press (SP_TreeItem* target, bool rightButton = false)
    {
        drain();
        pressNow (target, rightButton);
    }

    /** A right press on an item whose popup will open: `whileOpen` runs inside the popup's
        modal loop, and the popup is closed after it (when it is still open). */
    void pressForPopup (SP_TreeItem* target, std::function<void()> whileOpen)
    {
        drain();
        juce::MessageManager::callAsync ([whileOpen]
        {
            whileOpen();
            juce::PopupMenu::dismissAllActiveMenus();
        });
        pressNow (target, true);
    }

    /** The press without delivering what was posted before it. */
    void pressNow (SP_TreeItem* target, bool rightButton)
    {
        ASSERT_NE (target, nullptr);
        auto* content = view().getViewport()->getViewedComponent();
        ASSERT_NE (content, nullptr);
        const auto at = content->getLocalPoint (&view(), rowPoint (*target));
        const int button = rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        const auto down = mouseOn (*content, at, button);
        content->mouseDown (down);
        tree().mouseDown (down);
        content->mouseUp (down);
        tree().mouseUp (down);
        drain();
    }

    void doubleClick (SP_TreeItem* target)
    {
        ASSERT_NE (target, nullptr);
        drain();
        auto* content = view().getViewport()->getViewedComponent();
        const auto at = content->getLocalPoint (&view(), rowPoint (*target));
        content->mouseDoubleClick (mouseOn (*content, at, juce::ModifierKeys::leftButtonModifier));
        drain();
    }

    /** A point on the item's own row, over its label (an open item's rectangle holds its
        sub-items too). */
    static juce::Point<int> rowPoint (SP_TreeItem& target)
    {
        const auto rect = target.getItemPosition (true);
        return { rect.getX() + 30, rect.getY() + target.getItemHeight() / 2 };
    }

    static juce::MouseEvent mouseOn (juce::Component& c, juce::Point<int> p, int mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), juce::ModifierKeys (mods),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, p.toFloat(), now, 1, false);
    }

    /** The work area's group and source, under its lock. */
    struct Shown { PatchSet* set; int kind; int area; int deviceId; bool hideTitle; bool editorFollows; int modelFlags; };
    Shown shown()
    {
        auto& w = workArea();
        const juce::ScopedLock hold (w.getLock());
        return { w.getPatchSet(), w.getSourceKind(), w.getArea(), w.getDeviceId(), w.getHideTitle(), w.getEditorFollows(),
                 w.getModelFlags() };
    }

    /** The updates posted since the last clear, in order. */
    std::vector<int> updates()    { return recorder.getValues (0); }
    /** Whether an update with the mask was posted since the last clear. */
    bool wasUpdated (int mask)
    {
        const auto posted = updates();
        return std::find (posted.begin(), posted.end(), mask) != posted.end();
    }

    static juce::String groupExtension (juce::uint32 flags)   { return PatchManager::groupExtensionOf (flags); }

    juce::File library;
    std::array<int, 8> shownFamilies { 1, 1, 1, 1, 1, 1, 1, 1 };
};
} // namespace tptree
