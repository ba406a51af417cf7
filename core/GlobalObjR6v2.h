#pragma once

#include "core/GlobalObj.h"

// The R6v2 family's policy of the view commands.
namespace T913
{
/** The R6v2-family policy (R6v2 and R6Q): six effect units, the column-major table, conversion
    from the R6. Never deleted. */
class GlobalObjR6v2 : public GlobalObjUnitPolicy
{
public:
    ~GlobalObjR6v2() override = default;

    /** The policy, made on first use; null when asked from inside its own creation. */
    static GlobalObjR6v2* getInstance();

    void convertPatch (PatchData* patch, juce::uint32 sourceFlags) override;
    void createTableState (TableState** out) override;
    void createRowDataSorter (int columnId, bool ascending, RowDataSorter** out) override;
    int isModeParam (int module, int param) override    { return module == 6 && param == 10 ? 1 : 0; }
    int modeFromValue (int value) override              { return value == 1 ? 1 : 0; }

private:
    GlobalObjR6v2();

    JUCE_DECLARE_NON_COPYABLE (GlobalObjR6v2)
};
} // namespace T913
