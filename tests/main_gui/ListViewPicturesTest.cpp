// Pictures of the list view inside the main window, in English and Japanese
// (build/screenshots/list_view_*): an R9 bank table under its header and an R6 group in
// columns, each with a range and a scattered cell selected, and a cell being renamed.
#include "ListViewFixture.h"

namespace tpviews
{
namespace
{
const char* const kNames[] = { "Clean Lead", "Crunch 2", "Fat Drive", "Jazz Box", "Metal Zone", "Ambient",
                               "Blues Jr", "Slap Bass", "Funk Wah", "Shimmer", "Tape Echo", "Octaver" };

std::unique_ptr<PatchSet> soundGroup (juce::uint32 flags)
{
    auto set = std::make_unique<PatchSet> (flags);
    for (int i = 0; i < set->getNumSlots(); ++i)
        set->getPatch (i)->editBuf.setNameLocked (juce::String (kNames[i % 12]).substring (0, 10));
    return set;
}
} // namespace

struct ListPictureCase { const char* name; const char* pedal; juce::uint32 flags; const char* locale; };
void PrintTo (const ListPictureCase& c, std::ostream* os) { *os << c.name; }
class ListPictures : public ListViewFixture, public ::testing::WithParamInterface<ListPictureCase> {};

TEST_P (ListPictures, ShowTheGroupWithASelectionAndARename)
{
    const auto& c = GetParam();
    useLanguage (c.locale);
    startList ({ c.pedal });
    auto set = soundGroup (c.flags);
    showGroup (PatchInfoFromTree::kPcGroupFile, set.get());
    main->addToDesktop (0);
    main->setVisible (true);
    drain();
    cmd (kSetFocusSection, 4);
    click (4);
    click (7, juce::ModifierKeys::shiftModifier);
    click (12, juce::ModifierKeys::ctrlModifier);
    drain();
    const juce::String lang (juce::String (c.locale) == "C" ? "en" : "ja");
    const auto stem = "list_view_" + juce::String (c.name) + "_" + lang;
    writeShot (*main, stem);
    writeShot (area(), stem + "_area");

    // Every cell of the first rows shows its name, and the names are the group's.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (nameAt (i), juce::String (kNames[i]).substring (0, 10)) << i;

    list().renameSelected();
    auto* edited = grid().getListCell (grid().getCurrentRow(), grid().getCurrentColumn());
    ASSERT_TRUE (edited->isOnDesktop());
    drain();
    writeShot (*edited, stem + "_rename");
    edited->cancelEditing();
    drain();
    main->removeFromDesktop();
}

INSTANTIATE_TEST_SUITE_P (Groups, ListPictures, ::testing::Values (
    ListPictureCase { "r9_banks", "R9", kModelR9, "C" },
    ListPictureCase { "r9_banks", "R9", kModelR9, "ja_JP.UTF-8" },
    ListPictureCase { "r6_group", "R6", kModelR6, "C" },
    ListPictureCase { "r6_group", "R6", kModelR6, "ja_JP.UTF-8" }),
    [] (const auto& info) { return std::string (info.param.name) + (juce::String (info.param.locale) == "C" ? "_en" : "_ja"); });
} // namespace tpviews
