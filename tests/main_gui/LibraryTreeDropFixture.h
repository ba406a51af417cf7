#pragma once

#include "LibraryTreeFixture.h"

#include "editor/SP_StoreAs.h"
#include "guiservices/LocalizeManager.h"

namespace tptree
{
/** Answers the store dialogs: the slot to choose in the first one (-1 keeps the proposed slot),
    Apply All in the first one, and Cancel in the dialog of that number (1 is the first; 0
    never). Keeps what each dialog offered; `whileOpen` runs inside each dialog's loop. */
struct StoreAnswer
{
    StoreAnswer (bool applyAllFirst, int chooseSlot = -1, int cancelAt = 0)
    {
        YDialogWindow::setOpenedHook ([this, applyAllFirst, chooseSlot, cancelAt] (YDialogWindow& w)
        {
            ++shown;
            titles.add (w.getName());
            auto* dialog = dynamic_cast<SP_StoreAs*> (w.getContentComponent());
            ASSERT_NE (dialog, nullptr);
            applyAllHidden.push_back (dialog->isApplyAllHidden());
            proposed.push_back (dialog->destinationIndex);
            if (whileOpen)
                whileOpen (w, *dialog);
            if (shown == cancelAt)
            {
                dialog->buttonClicked (&dialog->getCancelButton());
                return;
            }
            if (shown == 1 && chooseSlot >= 0)
                dialog->destinationIndex = chooseSlot;
            if (shown == 1 && applyAllFirst)
                dialog->buttonClicked (&dialog->getApplyAllToggle());
            dialog->buttonClicked (&dialog->getOkButton());
        });
    }
    ~StoreAnswer()   { YDialogWindow::setOpenedHook ({}); }

    int shown = 0;
    juce::StringArray titles;
    std::vector<bool> applyAllHidden;
    std::vector<int> proposed;
    std::function<void (YDialogWindow&, SP_StoreAs&)> whileOpen;
};

/** The tree on the real main component, with the mouse fed through the window's peer so that
    JUCE's drag and drop runs as it does for a user. */
class LibraryTreeDropFixture : public LibraryTreeFixture
{
protected:
    void SetUp() override
    {
        LibraryTreeFixture::SetUp();
        // The system's pointer goes to its corner before the window exists. Moved away from an
        // open window, the window hears of it through an X event that can wait in the client's
        // queue until other traffic comes, and then arrives in the middle of a drag as a move
        // with no button down: the pressed item loses the mouse and the drag stops following it.
        awayFromTheWindow();
    }

    void TearDown() override
    {
        // A test that stopped halfway lets go of its drag: JUCE's image must not outlive the
        // window it belongs to.
        if (main != nullptr && main->isDragAndDropActive())
            release();
        LibraryTreeFixture::TearDown();
    }

    /** A/Live.r6a, A/Solo.r6a, B, C/Keep.r6a, Nine.r9a: each group's patches named "<group> nn". */
    void makeLibrary()
    {
        const auto a = libtest::makeFolderIn (library, "A");
        writeNamedGroup (a.getChildFile ("Live.r6a"), kModelR6, "Live");
        writeNamedGroup (a.getChildFile ("Solo.r6a"), kModelR6, "Solo");
        libtest::makeFolderIn (library, "B");
        writeNamedGroup (libtest::makeFolderIn (library, "C").getChildFile ("Keep.r6a"), kModelR6, "Keep");
        writeNamedGroup (library.getChildFile ("Nine.r9a"), kModelR9, "Nine");
    }

    static void writeNamedGroup (const juce::File& file, juce::uint32 flags, const juce::String& name)
    {
        PatchSet set (flags);
        set.name = name;
        for (int i = 0; i < set.getCount(); ++i)
            set.getPatch (i)->editBuf.setNameLocked (name.substring (0, 4) + juce::String (i).paddedLeft ('0', 2));
        ASSERT_TRUE (set.saveFile (file).wasOk());
    }

    void startOnLibrary (std::initializer_list<const char*> models = { "R6" })
    {
        makeLibrary();
        startTree (models);
        openAll();
    }

    /** The name of a slot of the group in its file. */
    static juce::String nameInFile (const juce::File& file, juce::uint32 flags, int slot)
    {
        PatchSet set (flags);
        if (! set.loadFile (file.getFullPathName()))
            return "<unreadable>";
        return set.getPatch (slot)->editBuf.name.trimEnd();
    }

    /** A point in tree coordinates on an item's own row (dy from the row's top). */
    juce::Point<int> rowOf (SP_TreeItem* target, int dy = 10)
    {
        EXPECT_NE (target, nullptr);
        if (target == nullptr)
            return {};
        const auto r = target->getItemPosition (true);
        return { view().getX() + r.getX() + 40, view().getY() + r.getY() + dy };
    }

    void awayFromTheWindow()
    {
        const auto area = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
        juce::Desktop::setMousePosition (area.getBottomRight() - juce::Point<int> (2, 2));
        drain();
    }

    /** The mouse at a point in tree coordinates, through the window's peer. */
    void mouseAt (juce::Point<int> inTree, bool down)
    {
        auto* peer = main->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto p = main->getLocalPoint (&tree(), inTree).toFloat();
        const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        last = inTree;
    }

    /** Presses on the item, selected first, and pulls until JUCE's drag runs. The system's own
        pointer stays in a corner away from the window: windows of other programs appearing
        under it would otherwise tell the window that the mouse left it with no button down,
        which ends the drag. */
    void beginDrag (SP_TreeItem* from)
    {
        ASSERT_NE (from, nullptr);
        awayFromTheWindow();
        press (from);
        from = item (pathBelowLibrary (from));
        const auto p = rowOf (from, 6);
        mouseAt (p, false);
        mouseAt (p, true);
        for (int dy = 2; dy <= 10; dy += 2)
            mouseAt (p.translated (0, dy), true);
        drain();
        ASSERT_TRUE (main->isDragAndDropActive());
    }

    /** Moves the pressed mouse to the point in small steps, as a hand does. */
    void dragTo (juce::Point<int> to)
    {
        const auto from = last;
        const int steps = juce::jmax (1, (int) from.getDistanceFrom (to) / 4);
        for (int i = 1; i <= steps; ++i)
            mouseAt (from + (to - from) * i / steps, true);
        drain();
    }

    void release()
    {
        mouseAt (last, false);
        drain();
        EXPECT_TRUE (waitFor ([this] { return ! main->isDragAndDropActive(); }));
        // JUCE's drag image fades out on a window of its own, which must be gone before the end.
        EXPECT_TRUE (waitFor ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));
    }

    juce::String pathBelowLibrary (SP_TreeItem* i) const
    {
        return juce::File (i->getPath()).getRelativePathFrom (library);
    }

    juce::Point<int> last;
};
} // namespace tptree
