// The R9 section editor on a headless controller and an emulated R9 whose patch holds nine
// effects (unit 3 a pedal type), its chain built from the edit buffer the controller fetched,
// with the build tree's install folder (layouts and skins), editor 900 x 146, the floor tooltip
// kept off the desktop:
//   R9DragToPaint: SectionEditor::mouseDrag on a knob (its value sent to the pedal) until the
//     flipped front buffer, then the editor's paint into an image (goal: median < 8 ms);
//   R9EditBufToFullFrame: a received edit buffer handed to the editor on another thread (as the
//     MIDI input thread does) until its first full frame is flipped and painted.
// Counters: median_ms and max_ms.
#include "editor/SectionEditorR9.h"

#include "BenchMain.h"
#include "SectionEditorBenchRig.h"

namespace
{
using namespace T913;
using R9Rig = tpbench::SectionEditorRig<SectionEditorR9>;

/** An R9 whose patch holds nine switched-on effects (module 3 a pedal type). */
struct EditorRig : R9Rig
{
    EditorRig()
        : R9Rig ("R9",
                 [] (EditBuf& buffer)
                 {
                     const int effects[9] = { 2, 1, 22, 161, 32, 37, 25, 18, 19 };
                     for (int u = 0; u < 9; ++u)
                     {
                         buffer.setCellLocked (u, 0, 1);
                         buffer.setCellLocked (u, 1, effects[u]);
                     }
                     buffer.setCellLocked (9, 3, 3);
                     buffer.setCellLocked (9, 4, 1);
                     buffer.setCellLocked (10, 8, 0);
                     buffer.setCellLocked (11, 2, 3);
                 },
                 [] (InstController* controller)
                 {
                     auto editor = std::make_unique<Editor> (controller);
                     editor->createChain();
                     return editor;
                 })
    {
    }
};

const bool registered = tpbench::registerSectionEditorBenchmarks<EditorRig> ("R9");
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
