#pragma once

#include "editor/FloorEditor.h"
#include "editor/HitRecord.h"
#include "editor/TypeChgListener.h"
#include "editor/YDrawableButton.h"
#include "guiservices/ButtonRush.h"
#include "controller/ControllerCalls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace T913
{
class CtrlBase;
class EditBuf;
class FloorThread;
class FxChainT913;
class InstController;
class MidiRecvEv;
class MidiRecvPrmChg;
class SectionEditorAndTotalListener;
class TypeChgBackground;
class TypeChgComponent;
class TypeUI;

/** The scrollable view of the current patch's effect chain in one editor tab. The tab's floor
    thread draws the chain off-screen and blits the visible part into one of the editor's two
    screen buffers; paint only copies the front one. The editor turns the mouse into work on the
    units' drawn controls (each change sent to the pedal at once), keeps the floor tooltip up to
    date, scrolls the floor (arrow buttons with press-and-hold, horizontal wheel, dragging the
    empty floor, edge scrolling) and opens the unit popup and the type chooser.

    The common mouse road lives here; each model's editor fills in the variation points below
    (its chain and floor thread, when a press may edit, what a release marks, its device events).

    Threads: everything on the message thread, except handleDeviceEvent, which runs on the MIDI
    input thread and only records what came; the message thread then applies it (received
    values under the chain's unit lock, the hit record and tooltip, floor restarts, closing the
    chooser and the popup), so the mouse handlers and the device path never share the hit record
    across threads. Locks, in the program's order: editor lock (layout and restarts), then the
    chain lock, the floor thread's blit and drawing locks, the unit lock, an edit buffer's lock.
    None of the floor thread's locks is held across a restart, a thread stop or a modal loop;
    `kPatchEdited` is sent with no edit-buffer or chain lock held. */
class SectionEditor : public juce::Component,
                      public FloorEditor,
                      public YDrawableButtonListener,
                      public juce::DragAndDropTarget,
                      public TypeChgListener,
                      public ButtonRush
{
public:
    static constexpr int kScrollStep = 95;
    static constexpr int kTopOffset = 40, kHeight = 146, kRightMargin = 100;
    static constexpr int kEdgeScrollZone = 100;
    /** Cursor types (YCursors' numbering; 7 is the standard arrow). */
    enum CursorType { kGrabbingHand = 2, kOpenHand = 3, kPointingHand = 4, kSwapArrows = 6, kStandardArrow = 7 };

    SectionEditor (InstController* controller, juce::uint32 modelFlags);
    ~SectionEditor() override;

    //==============================================================================
    // The mouse road (message thread).
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;

    //==============================================================================
    /** Stops the floor thread, clears the hit record and the tooltip, rebuilds the chain from the
        edit buffer and starts drawing again (from the start of the floor after a patch change). */
    virtual void restartFloorDrawing();
    /** What lies under the event's point; updates the tooltip and (when asked) the cursor. */
    virtual void hitTestFloor (const juce::MouseEvent& e, HitRecord& out, bool setCursor);
    /** MIDI input thread: a received device event. The base handles the global mode value and
        hands the rest over to the message thread (see recordDeviceEvent). The event stays the
        caller's. */
    virtual void handleDeviceEvent (const MidiRecvEv& event);
    /** Creates the model's floor thread; the tab calls it once, when it is first shown. */
    virtual void createFloorThread()                          {}
    /** The open chooser's chosen index, -1 without a chooser. */
    virtual int getChosenTypeIndex();
    /** The base sends the current edit buffer (`kSendEditBuf`). */
    virtual void sendTypeChange (int position, int chosen);
    virtual void sendUnitValues (int unitNumber, int valueA, int valueB);
    virtual void getUnitValues (int unitNumber, int* a, int* b)   { (void) unitNumber; (void) a; (void) b; }
    virtual void openTypeChooserForSelectedUnit()             {}
    /** The unit popup (modal); the chosen item, 0 for none. */
    virtual int showPopupMenu();
    virtual void onPopupResult (int result)                   { (void) result; }
    virtual void afterUnitChange()                            {}
    virtual void onRightClick()                               {}
    /** The base writes the edited patch back (`kWriteBackEditedPatch`). */
    virtual void afterEdit (int unitNumber);
    virtual bool isGlobalParamEvent (const MidiRecvPrmChg& event) { (void) event; return false; }
    virtual int mapGlobalParamValue (int value)               { return value; }

    // TypeChgListener: the chooser closed (a chosen type is applied); every type selectable.
    void typeChooserClosed() override;
    bool isSelectableTypeName (const juce::String& name) override { (void) name; return true; }

    //==============================================================================
    /** true: starts the floor thread unless it runs; false: stops it, waiting without limit. */
    void setFloorThreadRunning (bool running);
    /** Stops the drawing thread and waits for it, without limit. The thread calls into the editor
        (its size, its direction, the notice of a finished blit): every family's destructor does
        this first, before any part of the editor goes. */
    void stopFloorDrawing();
    bool isTypeChooserOpen() const;
    void cancelTypeChooser();
    /** The open chooser's overlay and panel; null without one. */
    TypeChgBackground* getTypeChooserBackground() const noexcept { return chooserBackground.get(); }
    TypeChgComponent* getTypeChooser() const;
    /** Refreshes the floor tooltip's text for the hit record's control (or hides it). */
    void updateTooltip();
    /** The current device's edit buffer; null when any step is missing. */
    EditBuf* currentPatchData() const;
    /** A cell of the current edit buffer, read under its lock; 0 without one. */
    int cellOf (int module, int parameter) const;
    /** `kPatchEdited`, then the edit listener. */
    void markEdited();
    /** Marks the current entry as changed by the device (`kGetCurrentData`). */
    void markChangedByDevice();
    void scrollBy (int dx);
    void updateScrollButtons();
    void edgeScroll (const juce::MouseEvent& e);
    void panFloor (const juce::MouseEvent& e);
    void dragControl (const juce::MouseEvent& e);
    void endHover (const juce::MouseEvent& e);
    void mouseLeftEditor (const juce::MouseEvent& e);
    void runUnitAssignMenu (TypeUI* unit, int unitNumber);
    void applyChosenType (int position, int chosen);
    /** Whether the floor can be dragged sideways. */
    bool canPanFloor() const;

    /** Message thread: applies what handleDeviceEvent recorded (also posted by it; harmless when
        nothing is pending). */
    void applyDeviceEvents();

    //==============================================================================
    // YDrawableButtonListener, ButtonRush, DragAndDropTarget.
    void mouseLeftButton (YDrawableButton* button, const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button* button) override;
    void repeatPress (juce::Button* button) override;
    bool isInterestedInDragSource (const SourceDetails&) override  { return false; }
    void itemDropped (const SourceDetails&) override                {}

    // FloorEditor: the floor thread's view of this editor (any thread).
    int getFloorViewWidth() const override                   { return viewWidth; }
    int getFloorViewHeight() const override                  { return viewHeight; }
    juce::Image& getScreenBuffer (int index) override        { return floorImages[index & 1]; }
    int getFrontIndex() const override                       { return readyIndex; }
    void setFrontIndex (int index) override                  { readyIndex = index; }
    bool isRightToLeft() const override                      { return false; }
    /** Posts one repaint of this editor at a time (the front buffer is read when it runs). */
    void floorBlitted() override;

    //==============================================================================
    FloorThread* getFloorThread() const noexcept             { return floorThread.get(); }
    FxChainT913* getChain() const noexcept                   { return chain.get(); }
    InstController* getController() const noexcept           { return controller; }
    /** The controller's commands by name; nothing is sent without a controller. */
    ControllerCalls calls() const;
    juce::uint32 getModelFlags() const noexcept              { return modelFlags; }
    const HitRecord& getHitRecord() const noexcept           { return hit; }
    juce::Point<int> getHitFloorPoint() const noexcept       { return hitFloor; }
    bool isTooltipShown() const noexcept                     { return tooltipShown; }
    bool isControlDragArmed() const noexcept                 { return controlDragArmed; }
    /** The cursor type set last (7 the standard arrow). */
    int getCursorType() const noexcept                       { return cursorType; }
    YDrawableButton& getLeftButton() noexcept                { return leftButton; }
    YDrawableButton& getRightButton() noexcept               { return rightButton; }
    juce::CriticalSection& getEditorLock() noexcept          { return editorLock; }

    /** Told at every edit mark (the R6 family's and R9's tabs set one; not owned, null for
        none). */
    void setEditListener (SectionEditorAndTotalListener* l) noexcept   { editListener = l; }

    /** Whether the floor tooltip goes on the desktop when shown; headless runs (benchmarks)
        switch it off and the tooltip is only made visible. */
    static void setTooltipWindowAllowed (bool allowed) noexcept;

protected:
    /** What the press on a control may do: edit (drag armed and the press delivered), deliver
        the press only, or nothing at all. */
    enum class PressRule { edit, deliverOnly, block };

    // Variation points of the mouse road.
    virtual PressRule pressRuleFor (const HitRecord& record)  { (void) record; return PressRule::edit; }
    /** A press on a control that the model handles itself instead of the control's mouse-down
        and the hit send (R9: the pedal's assignment menu); no lock is held. The model may
        refresh the record. True when handled. */
    virtual bool pressHandledByModel (const juce::MouseEvent& e, HitRecord& record) { (void) e; (void) record; return false; }
    /** Whether a release on the control delivers its mouse-up and sends (R4's unit 1 rule). */
    virtual bool releaseReachesControl (const HitRecord& record) { (void) record; return true; }
    /** The edit mark after a release that changed something. */
    virtual void markAfterRelease()                           { markEdited(); }
    /** Before the press is handled (R6 family, R9: `kProgram127IfTreePatch`). */
    virtual void beforePress()                                {}
    /** A left drag on a unit's body (R6 family, R9). */
    virtual void dragUnitBody (const juce::MouseEvent& e)    { (void) e; }
    /** R4 stores the drag event before handling it, the others after. */
    virtual bool storesDragEventFirst() const                 { return false; }

    // Device events, applied on the message thread.
    /** A received parameter change: into the chain under the unit lock, then the tooltip. */
    virtual void applyReceivedParam (int module, int parameter, int value);
    /** The change whose tooltip is not refreshed (R4: module 10, parameter 3). */
    virtual bool isTooltipExemptParam (int module, int parameter) const { (void) module; (void) parameter; return false; }
    /** A current-mode reply's flag; true when the floor must restart. */
    virtual bool applyModeFlag (int flag)                     { (void) flag; return false; }
    /** A received edit buffer: the floor rebuilt from it (the R6 family adds its locks and marks). */
    virtual void applyReceivedEditBuf()                       { restartFloorDrawing(); }

    /** MIDI input thread: what a model's handleDeviceEvent hands over. */
    enum class DeviceWork { paramChange, editBuf, patchChange, modeReply, closeOverlays, disarm };
    void recordDeviceEvent (DeviceWork work, int module = 0, int parameter = 0, int value = 0);

    /** Opens the type chooser of a position (model flags and range as the model gives them). */
    void openTypeChooser (int position, int entry, int modelFlags, int currentTypeIndex, bool restricted,
                          int rangeFirst, int rangeEnd);
    /** The event with its position in floor coordinates and its press at the hit point. */
    juce::MouseEvent toFloorEvent (const juce::MouseEvent& e) const;
    void setCursorType (int type);
    void postUnitRedraw (TypeUI* unit);
    void postFullRedraw();
    /** The layout shared by resized and parentSizeChanged. */
    void layout();
    /** Whether the chain still holds the unit (a rebuild may have replaced it). */
    bool chainHoldsUnit (const TypeUI* unit) const;
    void setChain (std::unique_ptr<FxChainT913> newChain);
    void setFloorThread (std::unique_ptr<FloorThread> thread);
    void hideFloorTooltip();
    void showFloorTooltipAt (juce::Point<int> screenPosition);
    bool isBusy() const;

    InstController* const controller;
    const juce::uint32 modelFlags;
    /** Set by a left press on a control of a switched-off unit; no edit mark at its release. */
    bool pressOnSwitchedOffUnit = false;
    /** The popup offers "Set to THRU" (R9, R6v2). */
    bool thruItemWanted = false;
    /** The last press, drag or release event the mouse handlers stored. */
    const juce::MouseEvent& getLastPressEvent() const noexcept { return *lastPressEvent; }

private:
    struct DeviceItem { DeviceWork work; int module, parameter, value; };
    int scrollStepOf (juce::Button* button) const;
    void releaseControl (const juce::MouseEvent& e);
    /** Clears the hit record, the hovered control, an armed drag and the tooltip: the units they
        may name are gone (a rebuild, a reloaded unit). */
    void forgetUnitsUnderMouse();
    void dismissPopups();

    std::unique_ptr<FxChainT913> chain;       // outlives the thread
    std::unique_ptr<FloorThread> floorThread;
    YDrawableButton leftButton { "YFX_FX_LEFT", juce::DrawableButton::ImageRaw };
    YDrawableButton rightButton { "YFX_FX_RIGHT", juce::DrawableButton::ImageRaw };
    juce::Image floorImages[2];               // the floor thread's blit lock
    std::atomic<int> readyIndex { -1 };
    std::atomic<int> viewWidth { 0 }, viewHeight { 0 };

    CtrlBase* hoverControl = nullptr;
    bool tooltipShown = false;
    bool controlDragArmed = false;
    juce::Rectangle<int> viewAtPress;
    HitRecord hit;
    juce::Point<int> hitFloor;
    juce::Point<float> lastMousePosition { -1.0f, -1.0f };
    int chooserPosition = -1;
    std::unique_ptr<TypeChgBackground> chooserBackground;   // owns the chooser
    SectionEditorAndTotalListener* editListener = nullptr;
    bool resetViewOnRestart = false;
    juce::PopupMenu* openPopup = nullptr;
    int cursorType = kStandardArrow;
    juce::CriticalSection editorLock;
    std::optional<juce::MouseEvent> lastPressEvent;

    /** Made on the message thread, copied by the MIDI input thread for its hand-over. */
    const juce::Component::SafePointer<SectionEditor> self { this };
    std::atomic<bool> floorRepaintPosted { false };
    juce::CriticalSection deviceLock;         // leaf: the recorded device work
    std::vector<DeviceItem> deviceItems;      // device lock
    bool deviceWorkPosted = false;            // device lock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditor)
};
} // namespace T913
