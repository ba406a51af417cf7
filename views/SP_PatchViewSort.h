#pragma once

#include "views/SP_PatchViewBase.h"
#include "views/SortTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace T913
{
class PatchData;
class PatchSet;

/** The sort view: the shown group as a table with one row per patch (number, name and the
    effect type of each module, in the model's columns), sorted by a click on a header and
    filtered by effect type from a combo box or a cell's filter icon. Picking a row selects the
    patch on the pedal; Ctrl picks keep their order for copies and drags; the name is renamed in
    place; patches are copied, exported and dragged out as files or towards the tree.

    Each rebuild makes the table description (the "COLHEADER" and "DATA" elements) afresh from
    the work area and hands it to a new SortTable. A row's patch is its "PatchId", its index in
    the shown group.

    Threads: message thread, except handleMidiEvent (MIDI input thread: the base's handling, then
    a posted rebuild for the chain-order parameter). Locks: the controller's selection lock, then
    the view lock (the base's); the work area's lock only while its fields are copied. */
class SP_PatchViewSort : public SP_PatchViewBase,
                         public ViewDragAndDropListener,
                         public PatchChangeReceivedListener,
                         public juce::ComboBox::Listener,
                         public SortTableListener
{
public:
    explicit SP_PatchViewSort (InstController* controller);
    ~SP_PatchViewSort() override;

    /** The chain-order parameter of the R6 family (module 3, parameter 9). */
    static constexpr int kChainOrderModule = 3;
    static constexpr int kChainOrderParam = 9;
    /** The effect filter's first item, which shows every patch. */
    static constexpr const char* kFilterOff = "Off";
    /** The focus section of the patch views (commands 23 and 24). */
    static constexpr int kPatchViewFocus = 4;
    /** The table's top inside the view, below the filter. */
    static constexpr int kTableTop = 27;

    //==============================================================================
    // SP_PatchViewBase
    void rebuildFromWorkArea() override;
    void handleMidiEvent (const MidiRecvEv& event) override;
    void showContextMenu (juce::Component* anchor) override;
    bool selectPatchByIndex (int program, int bank) override;
    PatchData getSelectedPatch() override;
    void updateMenuStates() override;
    void copySelected() override;
    void exportPatchFile() override;
    void renameSelected() override;
    bool isInterestedInFile (const juce::String&, bool) override     { return false; }
    int filesDropped (const juce::StringArray&, int, int, bool) override { return 2; }
    void fileDragMove (const juce::StringArray&, int, int) override {}
    void fileDragExit (const juce::StringArray&) override {}
    void scrollToCurrentPatch() override;
    void refreshCurrentName() override;
    void refreshCurrentPatch() override;
    void markParameterChanged() override                           { focusPending = true; repaint(); }
    void lockView() override;
    void unlockView() override;
    void grabFocus() override;
    void aboutToHide() override;

    // juce::Component
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // ViewDragAndDropListener
    void getDraggedPatchIndices (juce::Array<int>& out) override;
    // PatchChangeReceivedListener
    void patchChangeReceived() override;
    // juce::ComboBox::Listener
    void comboBoxChanged (juce::ComboBox*) override;
    // SortTableListener
    std::unique_ptr<RowDataSorter> createSorter (int columnKey, bool ascending) override;

    //==============================================================================
    // What the table asks of the view.
    /** A row was picked: the patch is selected on the pedal and in the editor. */
    void onPatchRowSelected (int patchIndex);
    /** True when a name typed for the patch may be stored: a writable group (a pedal's User Area
        or a PC group) whose patch is the current one (the store takes the current edit buffer). */
    bool isRenameAllowed (int patchIndex);
    /** Names the patch of the shown group and stores it where the group lives. */
    void renamePatch (const juce::String& name, int patchIndex);
    /** Chooses the filter item of that type name ("Off" for none); nothing for a name the
        filter does not list. */
    void setFilterText (const juce::String& typeName);
    /** The patch of the shown group, or null outside it. */
    PatchData* patchAt (int patchIndex);
    void onCellDoubleClicked (int columnId);
    /** The context menu at the component, or at the screen point without one; modal. */
    void showPopupAt (juce::Component* anchor, int screenX, int screenY);
    void focusPatchView();
    /** As focusPatchView, but not while a pedal's change or a rebuild makes the selection. */
    void focusPatchViewUnlessQuiet();
    int getFocusSection();
    /** The longest name the shown model takes: 8 for the R4 family, 10 for the others with a
        name, 0 (no limit) otherwise. */
    int getRenameLength();
    /** A name of the shown group's patch, or empty. */
    juce::String nameOfPatch (int patchIndex);

    //==============================================================================
    /** Null until a rebuild made one. */
    SortTable* getTable() const noexcept                  { return table.get(); }
    juce::ComboBox& getFilterBox() noexcept               { return filterBox; }
    const juce::String& getFilterText() const noexcept    { return filterText; }
    const juce::StringArray& getFilterNames() const noexcept { return filterNames; }
    bool isNoMatchShown() const                           { return noMatchLabel.getParentComponent() == this && noMatchLabel.isVisible(); }
    juce::Label& getNoMatchLabel() noexcept               { return noMatchLabel; }
    /** The clear icon's place, in view coordinates. */
    juce::Rectangle<int> getClearIconBounds() const;

    /** The module cells of a patch into its row (attributes "2" and up); negative when the filter
        rejects the row. The cells use the patch's own model. */
    int fillModuleCells (juce::uint32 patchFlags, const PatchData& patch, juce::XmlElement& row);

private:
    struct Shown;
    Shown readShown();
    /** The rebuild's work under the selection and view locks; how the editor is to be shown
        afterwards (command 102: 1 open, 0 folded), -1 without a table. */
    int buildTable();
    bool createTableData (const Shown& shown, std::unique_ptr<juce::XmlElement>& header,
                          std::unique_ptr<juce::XmlElement>& data);
    void addModuleColumns (const Shown& shown, juce::XmlElement& header);
    void fillEffectFilter();
    static bool passesFilterR4 (juce::uint32 flags, const PatchData& patch, const juce::String& filter);
    static bool passesFilterR6 (juce::uint32 flags, const PatchData& patch, const juce::String& filter);
    int fillModuleCellsFiltered (juce::uint32 flags, const PatchData& patch, juce::XmlElement& row,
                                 const juce::String& filter);
    /** A model policy's answer for the shown model: through the controller when the current
        pedal is of the same policy, else from the policy of the shown model itself. */
    int askShownModelsPolicy (juce::uint32 shownFlags, int command, int a, int b, int c, void* out);
    bool isChainReversed();
    /** The shown group's patch that the current program names, kept inside the group. */
    const PatchData* currentPatchOfShownGroup();
    void reselectCurrentRow();
    void layOutChildren();

    std::unique_ptr<SortTable> table;
    int lastPatchIndex = kNoPatch;
    bool selectionFromPedal = false;
    /** The pedal's report was the answer to this view's own pick (no rebuild follows). */
    bool pedalEchoedPick = false;
    bool focusPending = false;
    juce::ComboBox filterBox;
    /** The type name behind each filter item, in item order; "" for "Off". */
    juce::StringArray filterNames;
    juce::String filterText;
    int filterIndex = 0;
    bool keepFilter = false;
    juce::Label filterCaption, noMatchLabel;
    juce::Image clearIcon;
    bool rebuildByFilter = false;
    bool inRebuild = false;
    bool menuShowing = false;
    /** The chain order the cells were filled in (command 108), read at each fill. */
    bool chainReversed = false;
    /** The group and patch the view last showed as current: a rebuild of the same group marks
        that patch's row again without selecting it anew (which would reload the editor). */
    juce::WeakReference<PatchSet> builtSet;
    int shownPatch = kNoPatch;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SP_PatchViewSort)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_PatchViewSort)
};
} // namespace T913
