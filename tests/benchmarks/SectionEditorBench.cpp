// The R4 section editor on a headless controller and an emulated R4Ko, with the build tree's
// install folder (layouts and skins), editor 900 x 146, the floor tooltip kept off the desktop:
//   R4DragToPaint: SectionEditor::mouseDrag on a knob (its value sent to the pedal) until the
//     flipped front buffer, then the editor's paint into an image (goal: median < 8 ms);
//   R4EditBufToFullFrame: a received edit buffer handed to the editor on another thread (as the
//     MIDI input thread does) until its first full frame is flipped and painted.
// Counters: median_ms and max_ms.
#include "base/ModelTables.h"
#include "editor/EditorContainerFactory.h"
#include "editor/SectionEditorR4.h"

#include "BenchMain.h"
#include "SectionEditorBenchRig.h"

namespace
{
using namespace T913;
using R4Rig = tpbench::SectionEditorRig<SectionEditorR4>;

/** An R4Ko whose edit buffer has modules 1 to 9 switched on. */
struct EditorRig : R4Rig
{
    EditorRig()
        : R4Rig ("R4Ko",
                 [] (EditBuf& buffer)
                 {
                     for (int m = 1; m <= 9; ++m)
                         buffer.setCellLocked (m, 0, 1);
                 },
                 [] (InstController* controller)
                 {
                     return std::make_unique<Editor> (controller, (juce::uint32) r4ContainerModelOf (kModelR4Ko));
                 })
    {
    }
};

const bool registered = tpbench::registerSectionEditorBenchmarks<EditorRig> ("R4");
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
