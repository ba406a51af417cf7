/*
 * Writes a text listing of the program's components when another program asks for it. A timer
 * looks for a request file beside the target; when one is there, it is deleted, the desktop's
 * windows are walked from parent to child and the listing is written whole. A component gives one
 * line, indented two spaces more than its parent's. Section editors, tree views, the store dialog
 * and the list grid add lines of their own before those of their children. Floor units are copied
 * under the chain's unit lock before their places on the screen are worked out.
 */
#include "shell/UiTreeDump.h"

#include "shell/EditorsTab.h"
#include "base/WholeFileWriter.h"
#include "controller/ChangeRecord.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThread.h"
#include "editor/FxChainT913.h"
#include "editor/ModuleComponent.h"
#include "editor/SectionEditor.h"
#include "editor/SP_StoreAs.h"
#include "editor/SectionEditorAndTotal.h"
#include "editor/SectionTitleBar.h"
#include "editor/TypeChgComponent.h"
#include "editor/TypeUI.h"
#include "editor/UnitDragSectionEditor.h"
#include "library/SP_TreeItem.h"
#include "views/PatchViewListEditLabel.h"
#include "views/PatchViewListEditableTable.h"
#include "platform/PlatformEnv.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <vector>

namespace T913
{
namespace
{
juce::String classNameOf (const juce::Component& c)
{
    int status = 0;
    char* readable = abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status);
    // The text is copied into name before the buffer is freed. On failure readable is null, which
    // free accepts, and the raw name is used.
    juce::String name (status == 0 && readable != nullptr ? readable : typeid (c).name());
    std::free (readable);
    return name.replace ("T913::", {}).replace ("juce::", {});
}

juce::String quoted (const juce::String& text)
{
    // Backslashes are doubled first; done later, this would also double those added for quotes and
    // line breaks. A text of a"b comes out as "a\"b", and a line break as a backslash and an n, so
    // the listing keeps one line per item.
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"").replace ("\n", "\\n") + "\"";
}

// The digits are those of the unsigned value, without a prefix or a minus sign: 26 gives 1a.
juce::String hex (juce::uint32 flags)      { return juce::String::toHexString ((int) flags); }

/** The pedal's model flags of an editor tab's button (0 outside the editor tabs). */
juce::uint32 modelOfTab (const juce::TabBarButton& tab)
{
    auto* tabs = dynamic_cast<const EditorsTab*> (tab.getTabbedButtonBar().getParentComponent());
    auto* container = tabs != nullptr ? tabs->getEditor (tab.getIndex()) : nullptr;
    return container != nullptr ? container->getModelFlags() : 0;
}

// The tests are not exclusive, so a component collects the fields of every type it matches. A tab
// button is also a juce::Button: it gets front, index and model, and then text and over.
juce::String detailsOf (const juce::Component& c)
{
    juce::String out;
    if (auto* tab = dynamic_cast<const juce::TabBarButton*> (&c))
        out << " front=" << (tab->isFrontTab() ? 1 : 0) << " index=" << tab->getIndex() << " model=" << hex (modelOfTab (*tab));
    if (auto* button = dynamic_cast<const juce::Button*> (&c))
        out << " text=" << quoted (button->getButtonText()) << " over=" << (button->isOver() ? 1 : 0);
    // A menu's entries and the menu bar's titles are JUCE's own private components: their texts,
    // and whether the entry is lit (over=1), are what they tell the accessibility clients.
    if (classNameOf (c).contains ("ItemComponent"))
        if (auto* handler = const_cast<juce::Component&> (c).getAccessibilityHandler())
            out << " text=" << quoted (handler->getTitle()) << " over=" << (handler->getCurrentState().isSelected() ? 1 : 0);
    if (auto* text = dynamic_cast<const juce::TextEditor*> (&c))
        out << " text=" << quoted (text->getText()) << " focused=" << (text->hasKeyboardFocus (false) ? 1 : 0);
    if (auto* bar = dynamic_cast<const SectionTitleBar*> (&c))
        out << " text=" << quoted (bar->getDrawnPatchLabel());   // as the screen shows it
    if (auto* container = dynamic_cast<const SectionEditorAndTotal*> (&c))
        out << " model=" << hex (container->getModelFlags());
    if (auto* chooser = dynamic_cast<const TypeChgComponent*> (&c))
        out << " hovered=" << chooser->getHoveredIndex() << " ready=" << (chooser->hasWaited() ? 1 : 0);
    // A tile finds its own index by looking for itself in the chooser that is its parent; a
    // ModuleComponent elsewhere gets no fields here.
    if (auto* tile = dynamic_cast<const ModuleComponent*> (&c))
        if (auto* chooser = dynamic_cast<const TypeChgComponent*> (tile->getParentComponent()))
            for (int i = 0; i < chooser->getNumTiles(); ++i)
                if (chooser->getTile (i) == tile)
                    out << " index=" << i << " type=" << quoted (tile->getTypeName())
                        << " current=" << (tile->getBounds() == chooser->getCurrentTileRect() ? 1 : 0);

    if (auto* editor = dynamic_cast<const SectionEditor*> (&c))
    {
        auto* floor = editor->getFloorThread();
        auto* chain = editor->getChain();
        // Counts as drawn only with a floor thread, a front index other than -1 and a content area
        // that is not empty.
        const bool drawn = floor != nullptr && editor->getFrontIndex() != -1 && ! floor->getContentArea().isEmpty();
        out << " drawn=" << (drawn ? 1 : 0) << " model=" << hex (editor->getModelFlags())
            << " busy=" << (floor != nullptr && floor->isBusy() ? 1 : 0);
        if (chain != nullptr)
        {
            // Asked before the unit lock is taken, because the drawing thread's lock comes before
            // the unit lock; the other order could deadlock.
            const auto view = floor != nullptr ? floor->getVisibleArea() : juce::Rectangle<int>();
            juce::StringArray types;
            int shown = 0;
            const juce::ScopedLock hold (chain->getUnitLock());
            for (int i = 0; i < chain->getCount(); ++i)
                if (auto* unit = chain->getItem (i))
                {
                    // Null entries are left out, so units can be lower than the chain's count. A
                    // unit that is only partly in view still counts as shown.
                    types.add (unit->getTypeName());
                    shown += view.intersects (unit->getBounds()) ? 1 : 0;
                }
            out << " units=" << types.size() << " shown=" << shown << " types=" << types.joinIntoString (",");
        }
    }
    return out;
}

/** What a chain holds, in floor coordinates (read under the unit lock). */
struct FloorControl
{
    // The address fields, module and sentParam, stay -1 for a control without a change record.
    int index = 0, kind = 0, param = 0, value = 0, maximum = 0;
    bool active = false;
    int module = -1, sentParam = -1;
    juce::Rectangle<int> bounds;
};

struct FloorUnit
{
    int number = 0, position = 0;
    juce::String typeName;
    juce::Rectangle<int> bounds, typeArea;
    std::vector<FloorControl> controls;
};

std::vector<FloorUnit> readFloorUnits (FxChainT913& chain)
{
    std::vector<FloorUnit> units;
    // Held until the units and their controls are copied, so the pointers from the chain are used
    // only under the lock and the result needs none.
    const juce::ScopedLock hold (chain.getUnitLock());
    for (int entry = 0; entry < chain.getCount(); ++entry)
    {
        auto* unit = chain.getItem (entry);
        if (unit == nullptr)
            continue;
        FloorUnit u;
        // Counted from 1 by chain entry, so a null entry leaves a gap in the numbers.
        u.number = entry + 1;
        u.position = chain.positionOfEntry (entry);
        u.typeName = unit->getTypeName();
        u.bounds = unit->getBounds();
        u.typeArea = unit->getTypeChangeArea();
        for (int k = 0; k < unit->getNumControls(); ++k)
        {
            auto* ctrl = unit->getControl (k);
            if (ctrl == nullptr)
                continue;
            FloorControl fc;
            fc.index = k;
            fc.kind = ctrl->getKind();
            fc.param = ctrl->getParamIndex();
            fc.value = ctrl->getValue();
            fc.maximum = ctrl->getMax();
            fc.active = ctrl->isActive();
            fc.bounds = ctrl->getBounds();
            // Where a knob's or a slider's change goes: the chain's own record of it.
            if (fc.kind == CtrlBase::knob || fc.kind == CtrlBase::slider)
            {
                HitRecord hit { HitRecord::control, unit, u.number, ctrl };
                ChangeRecord change;
                // Any result but 0 leaves the address at -1, and the control is still listed.
                if (chain.makeParamChange (&hit, &change) == 0)
                {
                    fc.module = change.module;
                    fc.sentParam = change.parameter;
                }
            }
            u.controls.push_back (fc);
        }
        units.push_back (std::move (u));
    }
    return units;
}

/** " x=.. y=.. w=.. h=..", each key after the prefix. */
juce::String rectangle (juce::Rectangle<int> r, const juce::String& prefix = {})
{
    // The prefix lets one line hold several rectangles: with up the keys are upx, upy, upw and
    // uph.
    return " " + prefix + "x=" + juce::String (r.getX()) + " " + prefix + "y=" + juce::String (r.getY()) + " " + prefix
         + "w=" + juce::String (r.getWidth()) + " " + prefix + "h=" + juce::String (r.getHeight());
}

/** The lines of the chain's drawn parts, below the section editor's line: each unit with its
    type strip and controls on the screen (unclipped), and a unit drag's state. */
void describeFloor (const SectionEditor& editor, int depth, juce::String& out)
{
    // Without a floor thread, a chain or a visible area no lines are added, not even the drag's;
    // the editor's own line is already written.
    auto* floor = editor.getFloorThread();
    auto* chain = editor.getChain();
    if (floor == nullptr || chain == nullptr || floor->getVisibleArea().isEmpty())
        return;
    // The units are read under the unit lock; the drawing thread's view (its lock comes before
    // the unit lock) is asked afterwards, for each rectangle.
    const auto units = readFloorUnits (*chain);
    const auto toScreen = [&] (juce::Rectangle<int> r)
    {
        // Each corner is mapped from the floor to the editor and then to the screen, so the size
        // is in screen pixels too.
        return juce::Rectangle<int> (editor.localPointToGlobal (floor->floorToEditor (r.getTopLeft())),
                                     editor.localPointToGlobal (floor->floorToEditor (r.getBottomRight())));
    };
    const auto indent = juce::String::repeatedString ("  ", depth);
    for (const auto& u : units)
    {
        out << indent << "FloorUnit number=" << u.number << rectangle (toScreen (u.bounds)) << " position=" << u.position
            << " type=" << quoted (u.typeName) << "\n";
        if (! u.typeArea.isEmpty())
            out << indent << "FloorTypeArea number=" << u.number << rectangle (toScreen (u.typeArea)) << "\n";
        for (const auto& c : u.controls)
            out << indent << "FloorControl unit=" << u.number << " index=" << c.index << rectangle (toScreen (c.bounds))
                << " kind=" << c.kind << " param=" << c.param << " value=" << c.value << " max=" << c.maximum
                << " active=" << (c.active ? 1 : 0) << " module=" << c.module << " sent=" << c.sentParam << "\n";
    }
    if (auto* dragging = dynamic_cast<const UnitDragSectionEditor*> (&editor))
    {
        const auto& drag = dragging->getUnitDrag();
        const auto marker = drag.getMarker();
        out << indent << "UnitDrag dragging=" << (drag.isDragging() ? 1 : 0) << " source=" << drag.getSource()
            << " marker=" << marker.index << " markerx=" << marker.x << " first=" << drag.getCounts().firstModule
            << " count=" << drag.getCounts().count << "\n";
    }
}

/** The store dialog's line: the slot it would store into (index, number label, name as painted)
    and where its steppers and OK lie on the screen. */
void describeStoreDialog (SP_StoreAs& dialog, int depth, juce::String& out)
{
    out << juce::String::repeatedString ("  ", depth) << "StoreDialog index=" << dialog.destinationIndex
        << " number=" << quoted (dialog.getDestinationNumber()) << " name=" << quoted (dialog.getDestinationName())
        << " source=" << quoted (dialog.getSourceName()) << " kind=" << dialog.getDestinationKind()
        << rectangle (dialog.getUpStepper().getScreenBounds(), "up") << rectangle (dialog.getDownStepper().getScreenBounds(), "down")
        << rectangle (dialog.getOkButton().getScreenBounds(), "ok") << "\n";
}

/** The lines of a tree view's items that its open parents show, in the tree's order. */
void describeTreeItems (const juce::TreeView& tree, juce::TreeViewItem& item, int level, int depth, juce::String& out)
{
    // An item that is not in this tree view is left out together with its sub-items.
    if (item.getOwnerView() != &tree)
        return;
    // The root has level 0 and gets a line only if the tree shows it. Under a hidden root the
    // first lines have level 1.
    const bool drawn = level > 0 || tree.isRootItemVisible();
    if (drawn)
    {
        // Relative to the tree view's own corner, with scrolling counted in, so adding the view's
        // screen position gives screen pixels. The unshifted rectangle is kept for the shown test
        // below.
        const auto local = item.getItemPosition (true);
        const auto screen = local + tree.getScreenPosition();
        // Other kinds of item are listed as well, with their unique name as the label, kind -1 and
        // model 0.
        auto* ours = dynamic_cast<SP_TreeItem*> (&item);
        out << juce::String::repeatedString ("  ", depth) << "TreeItem level=" << level << rectangle (screen)
            << " label=" << quoted (ours != nullptr ? ours->getLabel() : item.getUniqueName())
            << " open=" << (item.isOpen() ? 1 : 0) << " selected=" << (item.isSelected() ? 1 : 0)
            << " shown=" << (tree.getLocalBounds().intersects (local) ? 1 : 0)
            << " kind=" << (ours != nullptr ? ours->getKind() : -1)
            << " model=" << hex (ours != nullptr ? (juce::uint32) ours->getModelFlags() : 0u) << "\n";
    }
    // A hidden root is passed through even when it is closed; any other item must be open for its
    // sub-items to be listed. The indent stays the same for all levels, so nesting is read from
    // the level field.
    if (! drawn || item.isOpen())
        for (int i = 0; i < item.getNumSubItems(); ++i)
            if (auto* sub = item.getSubItem (i))
                describeTreeItems (tree, *sub, level + 1, depth, out);
}

/** The lines of the list view's cells in view (the grid paints them; they are no components). */
void describeListCells (PatchViewListEditableTable& grid, int depth, juce::String& out)
{
    const auto& selected = grid.selectedIndices();
    const auto visible = grid.getLocalBounds();
    for (int row = 0; row < grid.getRowCount(); ++row)
        for (int column = 0; column < grid.getColumnCount(); ++column)
        {
            // The two calls take their arguments in opposite orders: row and column here, column
            // and row for the bounds.
            auto* cell = grid.getListCell (row, column);
            const auto local = grid.getCellBounds (column, row);
            if (cell == nullptr || ! visible.intersects (local))
                continue;
            // A cell at 10, 20 in a grid whose corner is at 300, 200 on the screen is written as
            // x=310 y=220.
            out << juce::String::repeatedString ("  ", depth) << "ListCell index=" << cell->patchIndex
                << rectangle (local + grid.getScreenPosition()) << " number=" << quoted (cell->numberText)
                << " name=" << quoted (cell->getText()) << " holds=" << (cell->holdsPatch ? 1 : 0)
                << " selected=" << (selected.contains (cell->patchIndex) ? 1 : 0) << " current=" << (cell->current ? 1 : 0) << "\n";
        }
}

void describe (const juce::Component& c, int depth, juce::String& out)
{
    // Looks only at the component's own flag. Returning here also drops everything below it, so
    // the children of a hidden parent need no test of their own.
    if (! c.isVisible())
        return;
    const auto b = c.getScreenBounds();
    out << juce::String::repeatedString ("  ", depth) << classNameOf (c)
        << " x=" << b.getX() << " y=" << b.getY() << " w=" << b.getWidth() << " h=" << b.getHeight();
    if (c.getName().isNotEmpty())
        out << " name=" << quoted (c.getName());
    out << detailsOf (c) << "\n";
    if (auto* editor = dynamic_cast<const SectionEditor*> (&c))
        describeFloor (*editor, depth + 1, out);
    if (auto* tree = dynamic_cast<const juce::TreeView*> (&c))
        if (auto* root = tree->getRootItem())
            describeTreeItems (*tree, *root, 0, depth + 1, out);
    if (auto* dialog = dynamic_cast<const SP_StoreAs*> (&c))
        describeStoreDialog (const_cast<SP_StoreAs&> (*dialog), depth + 1, out);
    if (auto* grid = dynamic_cast<const PatchViewListEditableTable*> (&c))
        describeListCells (const_cast<PatchViewListEditableTable&> (*grid), depth + 1, out);
    // JUCE keeps children from back to front, so among overlapping siblings the later one lies on
    // top.
    for (auto* child : c.getChildren())
        describe (*child, depth + 1, out);
}
} // namespace

// The request's name is the target's full path with an ending added: /tmp/ui.txt is asked for by
// /tmp/ui.txt.request.
UiTreeDump::UiTreeDump (const juce::File& file, int periodMs)
    : target (file), request (file.getFullPathName() + ".request")
{
    // A period below 10 ms is raised to 10, so 0 gives 10 and 250 stays 250.
    startTimer (juce::jmax (10, periodMs));
}

UiTreeDump::~UiTreeDump()
{
    stopTimer();
}

std::unique_ptr<UiTreeDump> UiTreeDump::fromEnvironment()
{
    const auto path = platform::environmentTextOrEmpty (platform::kUiDumpVariable);
    // A null result means that no listing is wanted; a relative path is treated like an unset
    // variable.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};
    return std::make_unique<UiTreeDump> (juce::File (path));
}

juce::String UiTreeDump::describeDesktop()
{
    juce::String out;
    auto& desktop = juce::Desktop::getInstance();
    // Where the program saw the pointer last: a driver waits for its moves and presses to arrive.
    const auto& mouse = desktop.getMainMouseSource();
    const auto at = mouse.getScreenPosition().roundToInt();
    out << "Pointer x=" << at.x << " y=" << at.y << " down=" << (mouse.isDragging() ? 1 : 0) << "\n";
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i))
            describe (*window, 0, out);
    return out;
}

void UiTreeDump::timerCallback()
{
    if (! request.existsAsFile())
        return;
    // Deleted before the listing is made, so a request that arrives during the work stays for the
    // next tick. Its disappearance tells a driver that the request was taken, not that the listing
    // is finished.
    request.deleteFile();
    // A failed write is logged and not repeated, since the request is already gone; a new request
    // is needed for another attempt.
    const auto written = writeTextFileWhole (target, describeDesktop());
    if (written.failed())
        juce::Logger::writeToLog ("The component listing could not be written: " + written.getErrorMessage());
}
} // namespace T913
