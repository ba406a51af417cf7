#pragma once

#include "editor/CtrlBase.h"
#include "editor/StoreEditBufAction.h"
#include "controller/ControllerCalls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace T913
{
class EditBuf;
class InstController;
class MidiRecvEv;
class SectionEditorAndTotalListener;
class SP_StoreAs;

/** The 100 x 146 panel at the right end of an editor container: the patch level as a drawn knob
    with a value tooltip, and a Store button that stores the edited patch into a slot of the pedal
    or of a PC patch group through the store dialog. A knob turn goes to the pedal at once and
    into the current edit buffer. One subclass per model family sets the cell, the address, the
    maximum and the images; the R4 panel adds a mode button, the L6 panel a balance knob.

    The container (its owner) calls, for the R6, L6, R9 and R6v2 panels, loadImages and
    createControls once after construction (the R4 panel sets itself up), then refreshFromPatch
    for update mask 0x10, handleDeviceEvent for every received event and isOwnButton.

    Threads: handleDeviceEvent runs on the MIDI input thread and only stores values and flags
    (atomics; the knobs' values are atomics too), posts repaints and posts the cancel of an open
    store dialog. Everything else runs on the message thread. */
class SectionTotal : public juce::Component,
                     public juce::Button::Listener
{
public:
    static constexpr int kWidth = 100;
    static constexpr int kHeight = 146;
    static constexpr int kTop = 40;

    explicit SectionTotal (InstController* controller);
    ~SectionTotal() override;

    /** Bounds (parent width - 100, 40, 100, 146) and the children's places; also run on resized
        and on a parent-size change. */
    virtual void layoutPanel();
    /** Takes the value from the current edit buffer (nothing without one). */
    virtual void refreshFromPatch();
    virtual void loadImages();
    /** Creates the knob and sets up the Store button (and the R4 mode button, the L6 balance
        knob). */
    virtual void createControls();
    /** A received event; MIDI input thread. The event stays the caller's. */
    virtual void handleDeviceEvent (const MidiRecvEv& event);
    /** Sends the R4 mode; nothing on the other panels. */
    virtual void sendMode() {}
    /** Whether the component is one of the panel's buttons (Store; on the R4 also the mode
        button). */
    virtual bool isOwnButton (const juce::Component* component) const;

    /** The container's listener, told after each edit; null: nobody is told. */
    void setListener (SectionEditorAndTotalListener* newListener) noexcept  { listener = newListener; }

    /** The Store button's action (StoreEditBufAction): the store dialog, then the copy, the file
        and the pedal. */
    void store();
    /** True while the store dialog of this panel is open. Any thread. */
    bool isStoreDialogOpen() const noexcept             { return storeDialog.isOpen.load(); }
    /** The open store dialog, or null. Message thread. */
    SP_StoreAs* getOpenStoreDialog() const noexcept     { return storeDialog.dialog; }

    juce::uint32 getModelFlags() const noexcept         { return modelFlags; }
    /** The patch level shown. */
    int getValue() const noexcept                       { return level.value.load(); }
    CtrlBase* getKnob() const noexcept                  { return level.control.get(); }
    juce::Rectangle<int> getKnobBounds() const noexcept { return level.bounds; }
    int getMaximum() const noexcept                     { return level.maximum; }
    juce::Button& getStoreButton() noexcept             { return storeButton; }
    /** The text of the value tooltip of the patch-level knob. */
    juce::String getLevelTooltipText() const            { return tooltipTextOf (level); }

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;
    void parentSizeChanged() override;
    void buttonClicked (juce::Button* button) override;

protected:
    /** One drawn knob of the panel: where it sits, the cell and address it edits, and the flags
        of its value tooltip. The value and the refresh flag are written on the MIDI input thread. */
    struct PanelKnob
    {
        std::unique_ptr<CtrlBase> control;
        juce::Rectangle<int> bounds;
        int gridModule = 0, gridParam = 0;
        int pedalModule = 0, pedalParam = 0;
        int maximum = 120;
        std::atomic<int> value { 0 };
        std::atomic<bool> tooltipRefresh { false };
        bool tooltipShown = false;
        bool changed = false;
        bool pressed = false;       // the press began in the knob's area
    };

    /** What a per-model constructor sets. */
    struct Settings
    {
        juce::uint32 modelFlags;
        const char* knobFolder;
        int gridModule, gridParam;
        int pedalModule, pedalParam;
        int maximum;
        const char* backgroundImage;
    };
    void configure (const Settings& s);

    /** The area in which a knob takes the mouse: x + 5 <= px < x + width, y + 5 <= py < y + height. */
    static bool isInKnobArea (juce::Rectangle<int> bounds, juce::Point<int> p) noexcept;
    void createKnob (PanelKnob& k) const;
    /** The knob's share of the mouse handlers; Drag answers whether the point was inside. */
    void knobMouseMove (PanelKnob& k, juce::Point<int> p);
    void knobMouseDown (PanelKnob& k, const juce::MouseEvent& e);
    void knobMouseDrag (PanelKnob& k, const juce::MouseEvent& e);
    /** Hides the tooltip; when the drag changed the cell, writes back and marks the edit. */
    void knobMouseUp (PanelKnob& k, const juce::MouseEvent& e, bool inside);
    void paintKnob (PanelKnob& k, juce::Graphics& g);
    /** MIDI input thread: the knob takes a received edit buffer or parameter change. */
    void knobDeviceEvent (PanelKnob& k, const MidiRecvEv& event);
    /** The knob takes its cell of the current edit buffer. */
    void refreshKnob (PanelKnob& k);
    virtual juce::String tooltipTextOf (const PanelKnob& k) const;
    /** The localised label of the key, a blank and the number shown. */
    static juce::String valueTooltipText (const char* key, int shownValue);

    void showValueTooltip (PanelKnob& k);
    /** Shows the images on the button (normal, and under the mouse), with transparent
        backgrounds, no keyboard focus and the panel as its listener. */
    void setUpImageButton (juce::DrawableButton& button, const juce::Image& normal, const juce::Image& over,
                           juce::DrawableImage& normalDrawable, juce::DrawableImage& overDrawable);

    /** `kIsUiBusy`: the user interface is busy and the mouse does nothing. */
    bool isUiBusy() const;
    /** The current pedal's edit buffer, or null. Message thread. */
    EditBuf* currentEditBuf() const;
    /** Whether the event came in on the input of the current pedal (the tab's own). Any thread. */
    bool isFromCurrentPedal (const MidiRecvEv& event) const;
    /** The controller's commands by name; nothing is sent without a controller. */
    ControllerCalls calls() const;
    void markModified();
    /** Posts the repaint of the total panels (mask 0x10). Any thread. */
    void postRepaint() const;
    /** MIDI input thread: the open store dialog, if still the same one, is cancelled on the
        message thread. */
    void postCancelStoreDialog();
    void hideTooltip (PanelKnob& k);

    /** Whether the panel's edits reach the patch the tree shows: `kProgram127IfTreePatch` goes out
        before a drag or a store, and a changed knob writes the patch back on mouse up. The R4
        panel edits the pedal's buffer alone. */
    virtual bool editsTreePatch() const noexcept        { return true; }

    InstController* controller;
    /** Made on the message thread; copies of it go into what the MIDI input thread posts. */
    const juce::Component::SafePointer<SectionTotal> selfPointer { this };
    juce::Image storeNormal, storeOver, background;
    juce::DrawableImage storeNormalDrawable, storeOverDrawable;
    juce::DrawableButton storeButton { {}, juce::DrawableButton::ImageRaw };
    juce::Point<int> lastMouse { -1000, -1000 };
    PanelKnob level;
    juce::Point<int> storePosition { 37, 90 };
    juce::String knobFolder;
    juce::String backgroundImageName;
    juce::uint32 modelFlags = 0;
    StoreEditBufAction::OpenDialog storeDialog;
    SectionEditorAndTotalListener* listener = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTotal)
};
} // namespace T913
