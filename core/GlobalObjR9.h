#pragma once

#include "core/GlobalObj.h"

// The R9's policy of the view commands.
namespace T913
{
/** The R9 policy: nine effect units, the bank table and bank chart, conversion from the R6 and the
    R6v2 family. Deleted by the controller's teardown. */
class GlobalObjR9 : public GlobalObjUnitPolicy
{
public:
    ~GlobalObjR9() override = default;

    /** The policy, made on first use; null when asked from inside its own creation. */
    static GlobalObjR9* getInstance();
    static void deleteInstance();

    void convertPatch (PatchData* patch, juce::uint32 sourceFlags) override;
    void createTableState (TableState** out) override;
    int getListCellWidth() override                     { return 85; }
    void createRowDataSorter (int columnId, bool ascending, RowDataSorter** out) override;
    void createRadarchartState (RadarchartState** out) override;
    int isModeParam (int module, int param) override    { return module == 12 && param == 4 ? 1 : 0; }
    int modeFromValue (int value) override              { return value == 0 ? 1 : 0; }

private:
    GlobalObjR9();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalObjR9)
};
} // namespace T913
