#include "views/SectionPatchView.h"

namespace T913
{
SectionPatchView::SectionPatchView (InstController& c) : controller (c)
{
    juce::ignoreUnused (controller);
    setOpaque (true);
}

SectionPatchView::~SectionPatchView() = default;

void SectionPatchView::handleMidiEvent (const MidiRecvEv&) {}
void SectionPatchView::refreshFromWorkArea() {}
AllMenu SectionPatchView::getMenuStates() const          { return {}; }
void SectionPatchView::clearClipboards() {}
void SectionPatchView::skipNextEditorReset() {}

void SectionPatchView::resetUndoHistory() {}
void SectionPatchView::clearUndoHistory() {}
bool SectionPatchView::hasUndoHistory() const            { return false; }
void SectionPatchView::saveHistorySnapshot() {}
void SectionPatchView::undoHistory() {}
void SectionPatchView::redoHistory() {}
bool SectionPatchView::canUndoHistory() const            { return false; }
bool SectionPatchView::canRedoHistory() const            { return false; }

void SectionPatchView::refreshCurrentName() {}
void SectionPatchView::refreshCurrentPatch() {}
void SectionPatchView::lockView() {}
void SectionPatchView::unlockView() {}
void SectionPatchView::setViewOneShot() {}
void SectionPatchView::setSkipFlag (bool) {}
void SectionPatchView::initialiseSelected() {}
void SectionPatchView::scrollToCurrentPatch() {}
void SectionPatchView::filesDroppedOnEditor (const juce::StringArray&, int, int) {}

void SectionPatchView::added (int, CurrentData*) {}
void SectionPatchView::removed (int, CurrentData*, int) {}
void SectionPatchView::currentChanged (int, CurrentData*) {}

bool SectionPatchView::showListView()                    { return false; }
bool SectionPatchView::showLaderView()                   { return false; }
bool SectionPatchView::showSortView()                    { return false; }
bool SectionPatchView::isListView() const                { return false; }
bool SectionPatchView::isLaderView() const               { return false; }
bool SectionPatchView::isSortView() const                { return false; }
void SectionPatchView::focusCurrentView() {}

bool SectionPatchView::isInterestedInFileDrag (const juce::StringArray&) { return false; }
void SectionPatchView::fileDragMove (const juce::StringArray&, int, int) {}
void SectionPatchView::fileDragExit (const juce::StringArray&) {}
void SectionPatchView::filesDropped (const juce::StringArray&, int, int) {}

void SectionPatchView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (32, 32, 32));
}
} // namespace T913
