#pragma once

#include "editor/SectionEditorR6.h"

namespace T913
{
struct EditorFamily;

/** The L6's section editor: the R6's, with the L6 chain and catalogue (model flags 64). */
class SectionEditorL6 : public SectionEditorR6
{
public:
    explicit SectionEditorL6 (InstController* controller);
    ~SectionEditorL6() override;

protected:
    std::unique_ptr<FxChainR6> makeChain() override;
    int effectNumberOfChoice (int typeIndex) const override;
    int typeIndexOfEffectNumber (int effectNumber) const override;
    const char* unknownTypeName() const override              { return "L6_Unknown"; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditorL6)
};
/** The editor's descriptor of the L6 family. */
const EditorFamily& editorFamilyL6();
} // namespace T913
