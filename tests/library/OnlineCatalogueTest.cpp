// The online library's headless rules: the catalogue document, the server's host and paths, and
// the local names of downloaded files.
#include "libraryfolders/LibraryFileOps.h"
#include "libraryfolders/OnlineCatalogue.h"
#include "base/ModelTables.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using namespace T913;

namespace
{
/** The entries as one text: name, "*" when new, the comment in brackets, the URLs in
    parentheses; entries separated by "; ". */
juce::String summary (const juce::OwnedArray<DL_FileInfo>& entries)
{
    // Each entry is dereferenced unchecked, so the array must hold no null pointers. An empty
    // array gives an empty text, which is also what the cases of refused documents expect.
    juce::StringArray parts;
    // The brackets round the choice of "*" are needed because + binds tighter than ?:. The URLs
    // are joined by a blank, so an empty URL still shows: the three URLs "a", "b" and "" come out
    // as "(a b )". That is how the expected texts pin empty URL elements.
    for (auto* e : entries)
        parts.add (e->name + (e->isNew ? "*" : "") + "[" + e->comment + "](" + e->urls.joinIntoString (" ") + ")");
    // The order of the array is kept, not sorted, so comparing the text also checks the order of
    // the entries.
    return parts.joinIntoString ("; ");
}

// `valid` is the result expected from both the check and the reading. `entries` is the expected
// text in the form summary() gives. The two are independent: a valid document may hold no entries,
// so an empty text does not by itself mean a refused document.
struct CatalogueCase { const char* name; const char* xml; bool valid; const char* entries; };
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of the
// struct. Without it a failure would print the raw bytes of the case instead of its name.
void PrintTo (const CatalogueCase& c, std::ostream* os) { *os << c.name; }
class CatalogueRules : public ::testing::TestWithParam<CatalogueCase> {};
} // namespace

// Runs the check and the reading on the same text, so the two cannot come to disagree about which
// documents count as catalogues.
TEST_P (CatalogueRules, ReadsTheEntriesTheDocumentHolds)
{
    const auto& c = GetParam();
    EXPECT_EQ (online::isValidCatalogue (c.xml), c.valid);

    // The placeholder shows that reading appends. If readCatalogue cleared the array first, the
    // remove (0) below would take away the first real entry and the summary would come out one
    // short.
    juce::OwnedArray<DL_FileInfo> entries;
    entries.add (new DL_FileInfo());   // what was there stays, new entries come behind it
    EXPECT_EQ (online::readCatalogue (c.xml, entries), c.valid);
    // Takes out and deletes the placeholder, leaving just what the document added. For a refused
    // document nothing may be left, so a reader that appended entries and then returned false
    // would fail here.
    entries.remove (0);
    EXPECT_EQ (summary (entries), juce::String (c.entries));
}

INSTANTIATE_TEST_SUITE_P (Documents, CatalogueRules, ::testing::Values (
    CatalogueCase { "two_sets_in_order",
        "<DownloadInfo><Patchsets>"
        "<Patchset name=\"Blues\" new=\"true\"><Comment>Warm</Comment><Urls><Url>http://h/a.r9a</Url><Url>http://h/b.r9a</Url></Urls></Patchset>"
        "<Patchset name=\"Metal\"><Urls><Url>http://h/m.r9a</Url></Urls></Patchset>"
        "</Patchsets></DownloadInfo>",
        true, "Blues*[Warm](http://h/a.r9a http://h/b.r9a); Metal[](http://h/m.r9a)" },
    CatalogueCase { "lower_case_patchset_is_skipped",
        "<x><Patchsets><patchset name=\"low\"/><Patchset name=\"Up\"/><PATCHSET name=\"caps\"/></Patchsets></x>",
        true, "Up[]()" },
    CatalogueCase { "capital_list_tags_are_found",
        "<x><PATCHSETS><Patchset NAME=\"A\" NEW=\"true\"><COMMENT>c</COMMENT><URLS><u>http://h/a.r6a</u></URLS></Patchset></PATCHSETS></x>",
        true, "A*[c](http://h/a.r6a)" },
    CatalogueCase { "new_must_be_exactly_true",
        "<x><Patchsets><Patchset name=\"A\" new=\"True\"/><Patchset name=\"B\" new=\"1\"/><Patchset name=\"C\" new=\"true \"/></Patchsets></x>",
        true, "A[](); B[](); C[]()" },
    CatalogueCase { "only_text_and_other_tags",
        "<x><Patchsets>loose text<Set name=\"A\"/><!-- note --></Patchsets></x>",
        true, "" },
    CatalogueCase { "every_url_child_counts_whatever_its_tag",
        "<x><Patchsets><Patchset name=\"A\"><Urls>t<One>http://h/1.r9a</One><Two>http://h/<b>2</b>.r9a</Two><Empty/></Urls></Patchset></Patchsets></x>",
        true, "A[](http://h/1.r9a http://h/2.r9a )" },
    CatalogueCase { "first_comment_and_urls_only",
        "<x><Patchsets><Patchset name=\"A\"><Comment>one <i>two</i></Comment><Comment>three</Comment>"
        "<Urls><u>first</u></Urls><Urls><u>second</u></Urls></Patchset></Patchsets></x>",
        true, "A[one two](first)" },
    CatalogueCase { "name_missing_is_empty",
        "<x><Patchsets><Patchset><Urls/></Patchset></Patchsets></x>",
        true, "[]()" },
    CatalogueCase { "first_patchsets_only",
        "<x><Other/><Patchsets><Patchset name=\"A\"/></Patchsets><Patchsets><Patchset name=\"B\"/></Patchsets></x>",
        true, "A[]()" },
    CatalogueCase { "urls_kept_as_written",
        "<x><Patchsets><Patchset name=\"A\"><Urls><u> http://h/a.r9a\n</u></Urls></Patchset></Patchsets></x>",
        true, "A[]( http://h/a.r9a\n)" },
    CatalogueCase { "patchsets_below_the_root_only",
        "<x><Inner><Patchsets><Patchset name=\"A\"/></Patchsets></Inner></x>", false, "" },
    CatalogueCase { "root_itself_is_not_examined",
        "<Patchsets><Patchset name=\"A\"/></Patchsets>", false, "" },
    CatalogueCase { "html_error_page", "<html><body><h1>404 Not Found</h1></body></html>", false, "" },
    CatalogueCase { "not_xml", "Service unavailable", false, "" },
    CatalogueCase { "empty", "", false, "" },
    CatalogueCase { "cut_off", "<x><Patchsets><Patchset name=\"A\">", false, "" },
    CatalogueCase { "document_type_refused",
        "<!DOCTYPE x [<!ENTITY e \"boom\">]><x><Patchsets><Patchset name=\"&e;\"/></Patchsets></x>", false, "" }),
    [] (const auto& info) { return std::string (info.param.name); });

// Calls the entry's parse directly, for two rules the whole-document cases cannot show: a refused
// element changes nothing, and an accepted one leaves nothing over from before.
TEST (CatalogueEntry, ParseRefusesOtherElementsAndLeavesTheEntry)
{
    DL_FileInfo entry;
    entry.name = "kept";
    entry.urls.add ("http://h/k.r9a");
    // Differs from an accepted element just in the case of its tag, and carries a name that would
    // overwrite "kept" if it were read. parseXML hands over ownership, so `other` must outlive the
    // parse call that borrows its pointer.
    const auto other = juce::parseXML ("<patchset name=\"x\"/>");
    EXPECT_FALSE (entry.parse (other.get()));
    EXPECT_FALSE (entry.parse (nullptr));
    EXPECT_EQ (entry.name, "kept");
    EXPECT_EQ (entry.urls, juce::StringArray ("http://h/k.r9a"));

    // A second parse replaces everything the first one gave.
    const auto set = juce::parseXML ("<Patchset name=\"new\"/>");
    // Together with the name and URL still there from above, every field now holds something the
    // new element does not give. <Patchset name="new"/> has no "new" attribute, Comment or Urls,
    // so each of these must fall back to false or empty rather than keep the old value.
    entry.isNew = true;
    entry.comment = "old";
    EXPECT_TRUE (entry.parse (set.get()));
    EXPECT_EQ (entry.name, "new");
    EXPECT_FALSE (entry.isNew);
    EXPECT_TRUE (entry.comment.isEmpty());
    EXPECT_TRUE (entry.urls.isEmpty());
}

//==============================================================================
namespace
{
// `path` is the catalogue's path on the server and `folder` the local folder below Online. Both
// are empty for flags that name no model.
struct ModelCase { const char* name; juce::uint32 flags; const char* path; const char* folder; };
void PrintTo (const ModelCase& c, std::ostream* os) { *os << c.name; }
class OnlineModelTables : public ::testing::TestWithParam<ModelCase> {};
} // namespace

// The path and the folder are checked apart because they differ for some models: 0x008 is read
// from "R4Pa" on the server but stored in "R4_8Pa".
TEST_P (OnlineModelTables, PathOnTheServerAndLocalFolder)
{
    const auto& c = GetParam();
    EXPECT_EQ (online::cataloguePathFor (c.flags), juce::String (c.path));
    EXPECT_EQ (online::modelFolderFor (c.flags), juce::String (c.folder));
    EXPECT_EQ (online::catalogueAddress ("example.com:8080", c.flags),
               *c.path == 0 ? juce::String() : "http://example.com:8080" + juce::String (c.path));
}

// Several flags may share one catalogue: 0x001 and 0x002 do, and so do 0x100, 0x200 and both
// together as 0x300. Where the flags mix models with different catalogues, one must win: 0x0C0 is
// 0x040 | 0x080, and L6 is taken before R9.
INSTANTIATE_TEST_SUITE_P (Models, OnlineModelTables, ::testing::Values (
    ModelCase { "r4ko",    0x001, "/archive/tweak_pass/R4Ko/DownloadInfo.xml", "R4Ko" },
    ModelCase { "r48ko",   0x002, "/archive/tweak_pass/R4Ko/DownloadInfo.xml", "R4Ko" },
    ModelCase { "r6",      0x004, "/archive/tweak_pass/R6/R6DownloadInfo.xml", "R6" },
    ModelCase { "r48pa",   0x008, "/archive/tweak_pass/R4Pa/R4PaDownloadInfo.xml", "R4_8Pa" },
    ModelCase { "r48te",   0x010, "/archive/tweak_pass/R4Te/R4TeDownloadInfo.xml", "R4_8Te" },
    ModelCase { "r48wo",   0x020, "/archive/tweak_pass/R4Wo/R4WoDownloadInfo.xml", "R4_8Wo" },
    ModelCase { "l6",      0x040, "/archive/tweak_pass/L6/L6DownloadInfo.xml", "L6" },
    ModelCase { "r9",      0x080, "/archive/tweak_pass/R9/R9DownloadInfo.xml", "R9" },
    ModelCase { "r6q",     0x100, "/archive/tweak_pass/R6v2/R6v2DownloadInfo.xml", "R6Q" },
    ModelCase { "r6v2",    0x200, "/archive/tweak_pass/R6v2/R6v2DownloadInfo.xml", "R6Q" },
    ModelCase { "family_r6v2", 0x300, "/archive/tweak_pass/R6v2/R6v2DownloadInfo.xml", "R6Q" },
    ModelCase { "l6_before_r9", 0x0C0, "/archive/tweak_pass/L6/L6DownloadInfo.xml", "L6" },
    ModelCase { "no_model", 0x400, "", "" },
    ModelCase { "none",     0, "", "" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
namespace
{
// `host` is written as UTF-8 bytes, since one case goes beyond ASCII.
struct HostCase { const char* name; const char* host; bool valid; };
void PrintTo (const HostCase& c, std::ostream* os) { *os << c.name; }
class OnlineHostRule : public ::testing::TestWithParam<HostCase> {};
} // namespace

// Checks the rule itself and then that catalogueAddress obeys it, so a refused host can never
// become part of an address.
TEST_P (OnlineHostRule, OnlyANameOrAddressWithAPort)
{
    EXPECT_EQ (online::isValidHost (juce::String::fromUTF8 (GetParam().host)), GetParam().valid);
    // The model is fixed to one that has a catalogue path, so an empty address can come from the
    // host alone.
    EXPECT_EQ (online::catalogueAddress (juce::String::fromUTF8 (GetParam().host), kModelR9).isNotEmpty(), GetParam().valid);
}

// The port, when given, must lie in 1 to 65535: 65535 passes, 0 and 65536 do not, and a colon with
// nothing after it is refused too. An IPv6 address needs brackets, as its own colons could not be
// told from the one before the port. The literal in "non_ascii" is split because a hex escape
// takes in every hex digit that follows, and the "c" of "cher" would be read as part of \xbc.
INSTANTIATE_TEST_SUITE_P (Hosts, OnlineHostRule, ::testing::Values (
    HostCase { "name",                "library.example.com", true },
    HostCase { "name_and_port",       "library.example.com:8080", true },
    HostCase { "single_label",        "localhost", true },
    HostCase { "ipv4_and_port",       "127.0.0.1:65535", true },
    HostCase { "ipv6_in_brackets",    "[::1]:80", true },
    HostCase { "ipv6_without_port",   "[2001:db8::7]", true },
    HostCase { "underscore_and_dash", "my_host-2.example", true },
    HostCase { "empty",               "", false },
    HostCase { "slash",               "example.com/evil", false },
    HostCase { "path_in_port",        "example.com:80/x", false },
    HostCase { "user_info",           "user@example.com", false },
    HostCase { "query",               "example.com?x=1", false },
    HostCase { "fragment",            "example.com#x", false },
    HostCase { "blank_inside",        "example .com", false },
    HostCase { "blank_around",        " example.com", false },
    HostCase { "tab",                 "example.com\t", false },
    HostCase { "newline",             "example.com\r\nX-Header: 1", false },
    HostCase { "backslash",           "example.com\\x", false },
    HostCase { "scheme_given",        "http://example.com", false },
    HostCase { "port_zero",           "example.com:0", false },
    HostCase { "port_too_large",      "example.com:65536", false },
    HostCase { "port_not_digits",     "example.com:http", false },
    HostCase { "port_empty",          "example.com:", false },
    HostCase { "two_colons",          "example.com:80:81", false },
    HostCase { "bare_ipv6",           "::1", false },
    HostCase { "bracket_unclosed",    "[::1", false },
    HostCase { "bracket_junk_after",  "[::1]x", false },
    HostCase { "bracket_not_hex",     "[::g]", false },
    HostCase { "leading_dot",         ".example.com", false },
    HostCase { "non_ascii",           "b\xc3\xbc" "cher.example", false },
    HostCase { "percent",             "example%2ecom", false }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
namespace
{
// `expected` is relative to the Online folder, with the model folder in front. An empty text means
// that the URL must be refused.
struct LocalNameCase { const char* name; juce::uint32 flags; const char* url; const char* expected; };
void PrintTo (const LocalNameCase& c, std::ostream* os) { *os << c.name; }
class OnlineLocalName : public ::testing::TestWithParam<LocalNameCase> {};
} // namespace

// Refusal shows as a default File, so callers have to compare with juce::File() before they use
// the result.
TEST_P (OnlineLocalName, StaysInsideTheModelFolder)
{
    const auto& c = GetParam();
    const auto online = tptest::scratchHome().getChildFile ("Online");
    const auto file = online::localFileForSetUrl (online, juce::String::fromUTF8 (c.url), c.flags);
    if (*c.expected == 0)
    {
        EXPECT_EQ (file, juce::File());
    }
    else
    {
        // The full path is compared as text, so a changed letter case or a decoded name would
        // fail: "Blues.R9A" keeps its capitals and "My%20Set(2)&more.r6a" its "%20".
        EXPECT_EQ (file.getFullPathName(), online.getFullPathName() + "/" + c.expected);
        EXPECT_TRUE (file.isAChildOf (online));
    }
}

// Which extensions pass depends on the model: R9 takes "old.r6qa", while R6 refuses "x.r9a". The
// file goes to the folder of the model asked for, not of its extension, so "p.r4koa" fetched for
// kModelR48Wo lands in "R4_8Wo". A good name is not enough: "blank_in_address" ends in the
// acceptable "x.r9a" and is refused for the blank in an earlier part of the URL.
INSTANTIATE_TEST_SUITE_P (Urls, OnlineLocalName, ::testing::Values (
    LocalNameCase { "plain",                 kModelR9,  "http://h/sets/Blues.r9a", "R9/Blues.r9a" },
    LocalNameCase { "https_and_capital_ext", kModelR9,  "HTTPS://h/Blues.R9A", "R9/Blues.R9A" },
    LocalNameCase { "signs",                 kModelR6,  "http://h/My%20Set(2)&more.r6a", "R6/My%20Set(2)&more.r6a" },
    LocalNameCase { "group_the_model_reads", kModelR9,  "http://h/old.r6qa", "R9/old.r6qa" },
    LocalNameCase { "artist_folder",         kModelR48Pa, "http://h/p.r4paa", "R4_8Pa/p.r4paa" },
    LocalNameCase { "artist_reads_r4ko",     kModelR48Wo, "http://h/p.r4koa", "R4_8Wo/p.r4koa" },
    LocalNameCase { "r6v2_family_folder",    kModelR6v2, "http://h/q.r6qa", "R6Q/q.r6qa" },
    LocalNameCase { "empty_name",            kModelR9,  "http://h/", "" },
    LocalNameCase { "trailing_slash",        kModelR9,  "http://h/sets/", "" },
    LocalNameCase { "dot_dot",               kModelR9,  "http://h/..", "" },
    LocalNameCase { "dot",                   kModelR9,  "http://h/.", "" },
    LocalNameCase { "hidden",                kModelR9,  "http://h/.x.r9a", "" },
    LocalNameCase { "only_extension",        kModelR9,  "http://h/.r9a", "" },
    LocalNameCase { "no_dot",                kModelR9,  "http://h/r9a", "" },
    LocalNameCase { "other_extension",       kModelR9,  "http://h/x.txt", "" },
    LocalNameCase { "single_patch_file",     kModelR9,  "http://h/x.r9p", "" },
    LocalNameCase { "group_of_another_model", kModelR6, "http://h/x.r9a", "" },
    LocalNameCase { "extension_inside_name", kModelR9,  "http://h/x.r9ab", "" },
    LocalNameCase { "encoded_dots",          kModelR9,  "http://h/%2e%2e", "" },
    LocalNameCase { "backslash",             kModelR9,  "http://h/..\\..\\x.r9a", "" },
    LocalNameCase { "query",                 kModelR9,  "http://h/get?f=x.r9a", "" },
    LocalNameCase { "colon",                 kModelR9,  "http://h/c:x.r9a", "" },
    LocalNameCase { "non_ascii",             kModelR9,  "http://h/\xc3\x9c" "bung.r9a", "" },
    LocalNameCase { "control_character",     kModelR9,  "http://h/a\x01.r9a", "" },
    LocalNameCase { "file_scheme",           kModelR9,  "file:///tmp/x.r9a", "" },
    LocalNameCase { "ftp_scheme",            kModelR9,  "ftp://h/x.r9a", "" },
    LocalNameCase { "no_scheme",             kModelR9,  "x.r9a", "" },
    LocalNameCase { "blank_in_address",      kModelR9,  "http://h/a b/x.r9a", "" },
    LocalNameCase { "no_model",              0x400,     "http://h/x.r9a", "" }),
    [] (const auto& info) { return std::string (info.param.name); });

// A plain test can share the name of the parameterised suite, because GoogleTest registers that
// one under the prefix "Urls/".
TEST (OnlineLocalName, LengthLimitCountsBytes)
{
    // 252 letters and the 4 characters of ".r9a" make 256 bytes, one more than Linux file systems
    // commonly allow for a name. Dropping the first letter below gives 255, which must pass, so
    // the limit is pinned from both sides.
    const auto tooLongName = juce::String::repeatedString ("a", 252) + ".r9a";
    EXPECT_EQ (tooLongName.getNumBytesAsUTF8(), 256u);
    EXPECT_FALSE (online::isAcceptedLocalName (tooLongName, kModelR9));
    EXPECT_TRUE (online::isAcceptedLocalName (tooLongName.substring (1), kModelR9));
    // The name is short and well formed, so the refusal can come just from the flags: without a
    // model no extension is acceptable.
    EXPECT_FALSE (online::isAcceptedLocalName ("x.r9a", 0));
}

TEST (FileSafeCharacters, ListAndCheck)
{
    // The length and two positions are pinned, so adding, removing or moving characters in the
    // list shows up here even if the check below still passes.
    EXPECT_EQ (juce::String (libraryfiles::kFileSafeCharacters).length(), 86);
    EXPECT_EQ (libraryfiles::kFileSafeCharacters[0], 'a');
    EXPECT_EQ (libraryfiles::kFileSafeCharacters[63], '!');
    EXPECT_TRUE (libraryfiles::hasOnlyFileSafeCharacters ("My Set (1) #2 & more.r9a"));
    // The texts differ just in their middle character, so a failure points to the one that was let
    // through.
    for (const char* bad : { "a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a|b", "a\tb" })
        EXPECT_FALSE (libraryfiles::hasOnlyFileSafeCharacters (bad)) << bad;
}

// Takes whole catalogue files through both steps, reading the entries and then naming the local
// files, where the cases above test each step alone.
TEST (CatalogueFiles, ExampleCataloguesReadByTheRules)
{
    const auto folder = tptest::testDataFolder().getChildFile ("online");
    const auto online = tptest::scratchHome().getChildFile ("Online");

    juce::OwnedArray<DL_FileInfo> r9;
    ASSERT_TRUE (online::readCatalogue (folder.getChildFile ("R9DownloadInfo.xml").loadFileAsString(), r9));
    EXPECT_EQ (summary (r9), "Blues Basics*[Warm drives for a clean amp.]"
                             "(http://library.example.com/archive/tweak_pass/R9/Blues_1.r9a http://library.example.com/archive/tweak_pass/R9/Blues_2.r9a); "
                             "Old R6 Favourites[Converted on the way in.](http://library.example.com/archive/tweak_pass/R9/Favourites.r6a); "
                             "Nothing yet[]()");
    // Gathers the files of all entries in catalogue order. The last entry has no URLs and adds
    // nothing, so three entries give three files: two from the first and one from the second.
    // "Favourites.r6a" keeps its extension though it is stored in the R9 folder.
    juce::StringArray stored;
    for (auto* entry : r9)
        for (auto& url : entry->urls)
            stored.add (online::localFileForSetUrl (online, url, kModelR9).getRelativePathFrom (online));
    EXPECT_EQ (stored.joinIntoString (" "), "R9/Blues_1.r9a R9/Blues_2.r9a R9/Favourites.r6a");

    juce::OwnedArray<DL_FileInfo> mixed;
    ASSERT_TRUE (online::readCatalogue (folder.getChildFile ("MixedCase.xml").loadFileAsString(), mixed));
    EXPECT_EQ (summary (mixed), "Upper[one two](https://h:8080/x.R6A )");

    juce::OwnedArray<DL_FileInfo> hostile;
    ASSERT_TRUE (online::readCatalogue (folder.getChildFile ("Hostile.xml").loadFileAsString(), hostile));
    // Has to stop the test when it fails, since hostile[0] is dereferenced next and an OwnedArray
    // gives a null pointer for an index out of range.
    ASSERT_EQ (hostile.size(), 1);
    // Reading keeps every URL as written and judges none of them; refusal comes when a local file
    // is asked for. The count also keeps the loop below from passing merely because there was
    // nothing to go through.
    EXPECT_EQ (hostile[0]->urls.size(), 10);
    for (auto& url : hostile[0]->urls)
        EXPECT_EQ (online::localFileForSetUrl (online, url, kModelR9), juce::File()) << url;
}
