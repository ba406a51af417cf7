#pragma once

#include "guiservices/CustomSlider.h"
#include "controller/ControllerCalls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace T913
{
class InstController;
class CurrentData;
class GlobalSetting;
class MidiRecvEv;
class SectionEditorAndTotalListener;

/** The 65-pixel strip across the top of an editor container: the caption, the number and name of
    the patch being edited, and the small buttons (signal path where the model has one, tempo,
    fold) that show only while the mouse is over the editor. A click on the name edits it in
    place; a committed name goes into the current edit buffer and to the pedal one character at a
    time. Hovering over the tempo button pops up a tempo slider, clicking it opens the tempo
    dialog. Per model, the subclasses give the addresses of name, tempo and signal path.

    Message thread, except handleDeviceEvent (MIDI input thread), which only stores tempo, bank
    and signal path in atomics and posts the rest. */
class SectionTitleBar : public juce::Component,
                        public juce::Button::Listener,
                        public juce::TextEditor::Listener,
                        public juce::Slider::Listener,
                        public juce::Timer,
                        public CustomSliderListener
{
public:
    static constexpr int kHeight = 65;
    static constexpr int kButtonWidth = 35, kButtonHeight = 19, kButtonY = 8;
    static constexpr int kNameEditorWidth = 120, kNameEditorHeight = 24;
    static constexpr int kPopupWidth = 35, kPopupHeight = 120;
    static constexpr int kDefaultTempo = 120;

    /** The 86 characters a patch name may hold. */
    static const char* const kNameCharacters;
    /** The text cut to the name length, with every character outside the set left out. */
    static juce::String sanitiseName (const juce::String& text, int nameLength);

    ~SectionTitleBar() override;

    //==============================================================================
    /** Bounds (0, 0, parent width, 65) and the buttons at the right end. */
    virtual void layoutButtons();
    /** A received device event; MIDI input thread. The event stays the caller's. A parameter
        change at the tempo or signal-path address, a program change and, where the model has
        a signal path, the global settings are taken. */
    virtual void handleDeviceEvent (const MidiRecvEv& event);
    virtual void setButtonsVisible (bool visible);
    /** The module whose parameters 0 .. name length - 1 carry the name's characters. */
    virtual int getNameModule() const                    { return 0; }
    virtual int getTempoModule() const                   { return 0; }
    virtual int getTempoParam() const                    { return 0; }
    /** `kSendParam` with the tempo at the model's tempo address. */
    virtual void sendTempo();
    virtual void showButtonTooltip (juce::Component* button, int screenX, int screenY);
    virtual void hideButtonTooltip (juce::Component* button);
    virtual juce::String getModifiedMark (CurrentData* current) const   { (void) current; return {}; }
    /** After a committed name edit: nothing, or the write-back into the shown group. */
    virtual void afterNameEdit() {}

    //==============================================================================
    bool isMinimised() const noexcept                    { return minimised; }
    /** Open (true) or folded: the fold button's state and tooltip follow. */
    void setOpen (bool open);
    bool isEditingName() const                           { return nameEditor.isVisible(); }
    /** The name editor closes at the next paint. */
    void requestCloseNameEditor();
    void setDisabled (bool shouldBeDisabled);
    bool isDisabled() const noexcept                     { return disabled; }
    /** The bank flag of a pedal area in the work area (1 preset area, 0 user area). */
    void refreshBankFromWorkArea();
    void setBank (int newBank) noexcept                  { bank = newBank; }
    int getBank() const noexcept                         { return bank.load(); }
    int getTempo() const noexcept                        { return tempo.load(); }
    bool hasSignalPath() const noexcept                  { return signalPathButton != nullptr; }
    bool isSignalPathOn() const noexcept                 { return signalPath.load(); }
    int getNameLength() const noexcept                   { return nameLength; }

    /** Not owned; may be null. */
    void setListener (SectionEditorAndTotalListener* newListener) noexcept   { listener = newListener; }

    juce::TextEditor& getNameEditor() noexcept           { return nameEditor; }
    juce::DrawableButton& getMinimiseButton() noexcept   { return minimiseButton; }
    juce::DrawableButton& getTempoButton() noexcept      { return tempoButton; }
    juce::DrawableButton* getSignalPathButton() noexcept { return signalPathButton.get(); }
    CustomSlider& getTempoSlider() noexcept              { return tempoSlider; }
    bool isTempoPopupShown() const                       { return tempoSlider.isOnDesktop(); }
    /** Where the patch label was last drawn. */
    juce::Rectangle<int> getNameArea() const noexcept    { return nameArea; }
    /** The patch label as the bar draws it ("A3:Blues 04" and the modified mark), empty when it
        draws none (no pedal, no group in the work area, the name being edited, disabled). */
    juce::String getPatchLabel();
    /** The patch label as the last paint that drew the whole label strip drew it (empty when it
        drew none): what the screen shows. */
    const juce::String& getDrawnPatchLabel() const noexcept  { return drawnLabel; }
    /** Starts a name edit as a click on the name area does (when one may start). */
    void startNameEdit();

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override                              { layoutButtons(); }
    void parentSizeChanged() override                    { layoutButtons(); }
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback() override;
    void getTooltipText (CustomSlider* slider, juce::String& text) override;

protected:
    SectionTitleBar (InstController& controller, int nameLength);

    /** Adds the signal-path button with the four faces of the image set (R6 family, R9). */
    void addSignalPathButton (const juce::String& imagePrefix);
    /** The parameter of the signal-path switch, in the module getSignalPathModule gives. */
    virtual int getSignalPathModule() const              { return getTempoModule(); }
    virtual int getSignalPathParam() const               { return 0; }
    /** Sets the switch; fromPedal marks a received parameter change (the R9 redraws the chain
        only then). */
    virtual void setSignalPath (bool on, bool fromPedal);
    void sendSignalPath();
    /** `kSendParam` with one address and value. */
    void sendParam (int module, int param, int value);
    /** MIDI input thread: the pedal's global settings (models with a signal path). */
    virtual void handleGlobalSetting (const GlobalSetting& setting)  { (void) setting; }
    /** MIDI input thread: a program change (the container passes on only its own pedal's)
        clears the device history (on the message thread, outside the locks the event runs
        under) and takes its bank. */
    void handleProgramChange (const MidiRecvEv& event);
    /** The tempo of a received parameter change; MIDI input thread. */
    void takeTempoFromPedal (int value);
    /** The global settings' tempo: kept for the next popup, not pushed into a shown slider. */
    void takeGlobalTempo (int value) noexcept             { tempo = value; }
    /** Repaints on the message thread; any thread. */
    void repaintAsync();
    /** The controller's commands by name; nothing is sent without a controller. */
    ControllerCalls calls() const;

    InstController& controller;
    std::atomic<bool> signalPath { false };

private:
    void markModified();
    void closeNameEditor();
    void commitName();
    void sendName (const juce::String& text);
    void closeTempoPopup();
    void runTempoDialog();
    void refreshButtonTooltip();
    static void setFaces (juce::DrawableButton& button, const juce::String& prefix, bool withOnFaces);

    const int nameLength;
    bool minimised = false;
    juce::DrawableButton minimiseButton { {}, juce::DrawableButton::ImageStretched };
    juce::DrawableButton tempoButton { {}, juce::DrawableButton::ImageStretched };
    std::unique_ptr<juce::DrawableButton> signalPathButton;

    std::atomic<int> tempo { kDefaultTempo };
    std::atomic<int> bank { 0 };
    std::atomic<bool> tempoFromPedal { false };

    juce::TextEditor nameEditor { "PatchNameEditor" };
    juce::Rectangle<int> nameArea;
    juce::String drawnLabel;
    bool committed = false, escaped = false, closeRequest = false;

    CustomSlider tempoSlider { "BPM" };
    int popupX = 0, popupY = 0;
    bool disabled = false;
    bool settingSliderFromPedal = false;

    SectionEditorAndTotalListener* listener = nullptr;
    // Made on the message thread, so that the MIDI input thread only copies it.
    juce::Component::SafePointer<SectionTitleBar> self;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTitleBar)
};
} // namespace T913
