/*
 * Exercises YXMLDocument: parsing a text or a file, finding elements by slash-separated paths with
 * or without attribute filters, reading text and integers along such paths, and appending text
 * children. The lookup tests parse one of two constant documents and identify the element found by
 * its id attribute. The parse tests write small files into scratch folders and check that a
 * failure gives a null root. Parsing happens when the root is asked for, not on construction,
 * which is why a file may still appear in between.
 */
#include "base/YXMLDocument.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using T913::YXMLDocument;

namespace
{
/** The id attribute of a found element, "null" when nothing was found. */
std::string idOf (const juce::XmlElement* e)
{
    // Turning a miss into a word lets a table row expect it in the same way as a hit. An element
    // without an id gives an empty string, so it cannot be mistaken for a miss.
    return e != nullptr ? e->getStringAttribute ("id").toStdString() : std::string ("null");
}

// The ids are unique, so they show which of several elements with the same tag was chosen, as with
// p1 and p2. XML allows the declaration only at the very start of a document, so nothing may come
// before it in the literal.
constexpr const char* groupText = R"(<?xml version="1.0" encoding="UTF-8"?>
<PatchGroup id="root">
  <Name id="name">My group</Name>
  <Patches id="patches">
    <PatchData id="p1"><Name>First</Name></PatchData>
    <PatchData id="p2"><Name>Second</Name></PatchData>
  </Patches>
  <Mixed id="mixed">ab<b id="b">c</b>d</Mixed>
  <Level id="level">12dB</Level>
</PatchGroup>)";

// Shared by the plain and the filtered path suites; an expectedId of "null" means that nothing may
// be found.
struct PathCase { const char* name; const char* path; const char* expectedId; };
void PrintTo (const PathCase& c, std::ostream* os) { *os << c.name; }

class XmlChildByPath : public ::testing::TestWithParam<PathCase> {};

TEST_P (XmlChildByPath, FindsFirstMatchingChildIgnoringTagCase)
{
    // The braces matter: with plain parentheses this line would declare a function taking a String
    // instead of making a document.
    YXMLDocument doc { juce::String (groupText) };
    // Without a root the lookups would give null as well, and the rows that expect a miss would
    // pass without testing anything.
    ASSERT_NE (doc.getDocumentElement(), nullptr);

    // The member function starts at the root and the static one at the element it is given, so
    // with the root passed in both have to agree.
    EXPECT_EQ (idOf (doc.getElementByPath (GetParam().path)), GetParam().expectedId);
    EXPECT_EQ (idOf (YXMLDocument::getChildByPath (doc.getDocumentElement(), GetParam().path)),
               GetParam().expectedId);
}

// A path starts among the root's children, so naming the root itself misses. An empty step matches
// nothing instead of being skipped: "Patches/" does not fall back to the Patches element, and a
// leading or doubled slash fails in the same way. "Name/Name" misses because Name holds just a
// text node.
INSTANTIATE_TEST_SUITE_P (Paths, XmlChildByPath, ::testing::Values (
    PathCase { "two_steps",          "Patches/PatchData", "p1" },
    PathCase { "small_letters",      "patches/patchdata", "p1" },
    PathCase { "capitals",           "PATCHES/PATCHDATA", "p1" },
    PathCase { "one_step",           "Patches",           "patches" },
    PathCase { "inline_child",       "Mixed/b",           "b" },
    PathCase { "empty_path",         "",                  "null" },
    PathCase { "trailing_slash",     "Patches/",          "null" },
    PathCase { "leading_slash",      "/Patches",          "null" },
    PathCase { "double_slash",       "Patches//PatchData", "null" },
    PathCase { "missing_step",       "Patches/Nothing",   "null" },
    PathCase { "root_not_named",     "PatchGroup/Patches", "null" },
    PathCase { "past_a_leaf",        "Name/Name",         "null" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (XmlPathLookups, NullStartElementFindsNothing)
{
    EXPECT_EQ (YXMLDocument::getChildByPath (nullptr, "Patches"), nullptr);
    EXPECT_EQ (YXMLDocument::getChildByFilteredPath (nullptr, "Patches"), nullptr);
    // With nowhere to start, the caller's default of 7 comes back.
    EXPECT_EQ (YXMLDocument::getIntByPath ("Level", nullptr, 7), 7);

    // The old content shows that a miss clears the output instead of leaving it as it was.
    juce::String text ("stale");
    YXMLDocument::getTextByPath (text, nullptr, "Name");
    EXPECT_TRUE (text.isEmpty());
}

TEST (XmlPathLookups, TextAndIntegerByPath)
{
    YXMLDocument doc { juce::String (groupText) };
    const auto* root = doc.getDocumentElement();
    ASSERT_NE (root, nullptr);

    // The default passed below is -5, so the two kinds of failure can be told apart: an element
    // that exists but does not start with a number reads 0, as "My group" does, while a missing
    // element gives -5.
    struct Case { const char* path; const char* text; int integer; };
    const Case cases[] = {
        { "Name",                   "My group", 0 },
        { "patches/PatchData/name", "First",    0 },
        { "Mixed",                  "abcd",     0 },   // every text node in document order
        { "Level",                  "12dB",     12 },  // leading-integer rule
        { "Missing",                "",         -5 },  // the default
        { "Level/",                 "",         -5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        // Set afresh on each pass, so a result left from the previous row cannot satisfy this one.
        juce::String text ("stale");
        YXMLDocument::getTextByPath (text, root, c.path);
        EXPECT_EQ (text, c.text);
        EXPECT_EQ (YXMLDocument::getIntByPath (c.path, root, -5), c.integer);
    }
}

//==============================================================================
constexpr const char* messagesText = R"(<Messages>
  <Msg id="A" font="mac" lang="jp">a</Msg>
  <Msg id="B" lang="en">b</Msg>
  <Msg id="C" font="win" lang="en">c</Msg>
  <Other id="O"/>
  <Group id="G1" n="1"><Item id="I1"/></Group>
  <Group id="G2" n="2"><Item id="I2" kind="x"/><Item id="I3" kind="y"/></Group>
</Messages>)";

// A step is a tag followed by comma-separated name=value filters. A filter refuses an element that
// has the attribute with another value, but lets through one that lacks it. So "Msg,font=win"
// refuses A, whose font is mac, and stops at B, which has no font, before it reaches C, the exact
// match.
class XmlFilteredPath : public ::testing::TestWithParam<PathCase> {};

TEST_P (XmlFilteredPath, FirstCandidatePassingEveryFilter)
{
    // The tree has to outlive the lookup, since the result is a pointer to an element inside it.
    const auto root = juce::parseXML (messagesText);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (idOf (YXMLDocument::getChildByFilteredPath (root.get(), GetParam().path)),
               GetParam().expectedId);
}

// Tags ignore case but attribute values do not, so lang=EN finds nothing. A filter with two equals
// signs, no name or no equals sign excludes nothing, which leaves A as the answer. In
// "Group,n=2/Item,kind=y" the first step refuses G1 and enters G2, then the second refuses I2 and
// gives I3.
INSTANTIATE_TEST_SUITE_P (Filters, XmlFilteredPath, ::testing::Values (
    PathCase { "no_filter",                 "Msg",                        "A" },
    PathCase { "absent_attribute_passes",   "Msg,font=win",               "B" },
    PathCase { "other_value_refused",       "Msg,font=mac,lang=en",       "B" },
    PathCase { "value_matches",             "Msg,lang=jp",                "A" },
    PathCase { "every_filter_must_pass",    "Msg,font=win,lang=en",       "B" },
    PathCase { "value_case_counts",         "Msg,lang=EN",                "null" },
    PathCase { "none_passes",               "Msg,font=none,lang=none",    "null" },
    PathCase { "tag_case_ignored",          "msg,font=win",               "B" },
    PathCase { "two_equals_exclude_nothing", "Msg,lang==en",              "A" },
    PathCase { "no_name_excludes_nothing",  "Msg,=en",                    "A" },
    PathCase { "no_equals_excludes_nothing", "Msg,lang",                  "A" },
    PathCase { "empty_filter",              "Msg,",                       "A" },
    PathCase { "filter_then_descend",       "Group,n=2/Item",             "I2" },
    PathCase { "filters_on_both_steps",     "Group,n=2/Item,kind=y",      "I3" },
    PathCase { "filtered_step_misses",      "Group,n=3/Item",             "null" },
    PathCase { "siblings_of_same_tag_only", "Other,id=A",                 "null" },
    PathCase { "empty_path",                "",                           "null" },
    PathCase { "trailing_slash",            "Group,n=2/",                 "null" },
    PathCase { "empty_tag_with_filter",     ",lang=en",                   "null" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (XmlPathLookups, TextByFilteredPath)
{
    const auto root = juce::parseXML (messagesText);
    juce::String text ("stale");
    // The path comes first here and the output second, the reverse of getTextByPath. A fails both
    // filters; B has no font and its lang matches, so its text is taken.
    YXMLDocument::getTextByFilteredPath ("Msg,font=win,lang=en", text, root.get());
    EXPECT_EQ (text, "b");
    // The variable still holds "b" from the call above, so an empty result proves that it was
    // cleared.
    YXMLDocument::getTextByFilteredPath ("Msg,lang=fr", text, root.get());
    EXPECT_TRUE (text.isEmpty());   // every Msg holds another lang
}

//==============================================================================
TEST (YXMLDocumentParse, DocumentElementIsParsedOnceAndKept)
{
    const auto folder = tptest::makeScratchFolder ("xmldoc");
    const auto file = folder.getChildFile ("group.xml");
    ASSERT_TRUE (file.replaceWithText (groupText));

    YXMLDocument fromFile (file);
    auto* first = fromFile.getDocumentElement();
    ASSERT_NE (first, nullptr);
    // Getting the same pointer back means the tree was kept and not rebuilt, so elements found
    // earlier stay valid after a further call.
    EXPECT_EQ (fromFile.getDocumentElement(), first);
    EXPECT_EQ (first->getTagName(), "PatchGroup");

    // Later changes to the file are not seen: the element was parsed once.
    ASSERT_TRUE (file.replaceWithText ("<Other/>"));
    EXPECT_EQ (fromFile.getDocumentElement(), first);
}

TEST (YXMLDocumentParse, FailedParseGivesNullEveryTime)
{
    const auto folder = tptest::makeScratchFolder ("xmlbad");
    const auto badFile = folder.getChildFile ("bad.xml");
    // The closing tag of Setting arrives while EasyBoot is still open, which makes the document
    // malformed.
    ASSERT_TRUE (badFile.replaceWithText ("<Setting><EasyBoot>1</Setting>"));

    // Held by pointer so that documents made from a text and from a file fit into one table.
    struct Case { const char* name; std::unique_ptr<YXMLDocument> doc; };
    Case cases[] = {
        { "malformed_text", std::make_unique<YXMLDocument> (juce::String ("<a><b></a>")) },
        { "empty_text",     std::make_unique<YXMLDocument> (juce::String()) },
        { "malformed_file", std::make_unique<YXMLDocument> (badFile) },
        { "missing_file",   std::make_unique<YXMLDocument> (folder.getChildFile ("none.xml")) },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A failure is not final, since a later call may try again, so the repeated calls check
        // that no half-built tree turns up on a second or third try.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (c.doc->getDocumentElement(), nullptr);
            EXPECT_EQ (c.doc->getElementByPath ("EasyBoot"), nullptr);
        }
    }
}

TEST (YXMLDocumentParse, AFailedParseSaysWhyAndAFileAboveItsCapIsRefused)
{
    const auto folder = tptest::makeScratchFolder ("xmlwhy");
    const auto write = [&folder] (const char* name, const juce::String& text)
    {
        const auto file = folder.getChildFile (name);
        // The arguments ask for plain UTF-8 without a byte-order mark and with unchanged line
        // ends, so for these ASCII texts the file's size in bytes equals the string's length. The
        // cap rows depend on that.
        EXPECT_TRUE (file.replaceWithText (text, false, false, "\n"));
        return file;
    };
    // The tags and the digit take 52 characters and the padding 12, which gives 64; the assertion
    // below guards this sum against later edits.
    const juce::String sixtyFour = "<Setting><EasyBoot>1</EasyBoot><Pad>" + juce::String::repeatedString ("x", 12) + "</Pad></Setting>";
    ASSERT_EQ (sixtyFour.length(), 64);
    const auto atCap = write ("at_cap.xml", sixtyFour);
    // The trailing space makes 65 bytes and keeps the document well-formed, so the cap alone can
    // be the reason for refusing it.
    const auto overCap = write ("over_cap.xml", sixtyFour + " ");
    // The padding fills the default cap by itself, and the two tags push the file 7 bytes past it.
    const auto overDefault = write ("over_default.xml", "<a>" + juce::String::repeatedString ("x", (int) YXMLDocument::kMaxFileBytes) + "</a>");

    // An empty problem stands for a document that must parse, so one column gives both the
    // expected outcome and its explanation.
    struct Case { const char* name; std::unique_ptr<YXMLDocument> doc; const char* problem; };
    Case cases[] = {
        { "at_its_cap", std::make_unique<YXMLDocument> (atCap, 64), "" },
        { "one_byte_over_its_cap", std::make_unique<YXMLDocument> (overCap, 64), "larger than 64 bytes" },
        { "over_the_default_cap", std::make_unique<YXMLDocument> (overDefault), "larger than 16.0 MB" },
        { "missing_file", std::make_unique<YXMLDocument> (folder.getChildFile ("none.xml")), "missing" },
        { "empty_file", std::make_unique<YXMLDocument> (write ("empty.xml", {})), "empty" },
        { "malformed_file", std::make_unique<YXMLDocument> (write ("bad.xml", "<a><b></a>")), "not well-formed XML" },
        { "refused_by_the_guard", std::make_unique<YXMLDocument> (juce::String ("<a><?x?>b</a>")), "not well-formed XML" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The root is asked for first because that call does the parsing; the problem read
        // afterwards describes its outcome.
        EXPECT_EQ (c.doc->getDocumentElement() != nullptr, juce::String (c.problem).isEmpty());
        EXPECT_EQ (c.doc->getProblem(), c.problem);
    }
}

TEST (YXMLDocumentParse, MissingFileThatAppearsLaterIsParsedThen)
{
    const auto folder = tptest::makeScratchFolder ("xmllate");
    const auto file = folder.getChildFile ("late.xml");

    // The document is made before its file exists. A failure is not remembered as a successful
    // parse is, so the second request for the root reads the file again.
    YXMLDocument doc (file);
    EXPECT_EQ (doc.getDocumentElement(), nullptr);
    ASSERT_TRUE (file.replaceWithText ("<Late><X>3</X></Late>"));
    ASSERT_NE (doc.getDocumentElement(), nullptr);
    EXPECT_EQ (YXMLDocument::getIntByPath ("x", doc.getDocumentElement(), 0), 3);
}

TEST (YXMLDocumentParse, FileDoesNotPullInOtherLocalFiles)
{
    // A patch file from outside may name another file as its DTD (even /dev/zero); nothing it
    // names is read, so its entities stay unknown and no other file's text ends up in the result.
    const auto folder = tptest::makeScratchFolder ("xmlentity");
    // It lies beside the patch file, so the relative name in the DOCTYPE would really lead to it
    // if the parser followed it.
    ASSERT_TRUE (folder.getChildFile ("secret.dtd").replaceWithText ("<!ENTITY leak \"SECRET\">"));
    const auto file = folder.getChildFile ("patch.xml");
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?>\n"
                                       "<!DOCTYPE Patch SYSTEM \"secret.dtd\">\n"
                                       "<Patch><Name>x&leak;y</Name></Patch>"));

    YXMLDocument doc (file);
    juce::String name;
    YXMLDocument::getTextByPath (name, doc.getDocumentElement(), "Name");
    // This holds whether the entity stays unresolved or the whole document is refused, since a
    // null root makes getTextByPath clear the text.
    EXPECT_FALSE (name.contains ("SECRET")) << name;
}

// In the nested example a is 10 characters, b is 100, c is 1000 and d is 10000, so the ten
// references in Name would grow to 100000 characters from a few short lines. The last document has
// no entities at all and shows that a doctype in small letters is refused too.
TEST (YXMLDocumentParse, DocumentsThatCouldRecurseExplodeOrHangTheParserAreRefused)
{
    // Entities that name each other would recurse without end; nested ones grow without bound;
    // a processing instruction inside an element followed by text makes the parser loop for ever.
    const char* const documents[] = {
        "<a><?x?>b</a>",
        "<?xml version=\"1.0\"?><Setting><?pi data?>text</Setting>",
        "<!DOCTYPE P [<!ENTITY a \"&a;\">]><P><Name>&a;</Name></P>",
        "<!DOCTYPE P [<!ENTITY a \"xxxxxxxxxx\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        "<P><Name>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</Name></P>",
        "<?xml version=\"1.0\"?>\n<!doctype P><P/>",
    };
    const auto folder = tptest::makeScratchFolder ("xmldoctype");
    for (auto* text : documents)
    {
        SCOPED_TRACE (text);
        // The extra parentheses keep this from being read as a function declaration.
        YXMLDocument fromText ((juce::String (text)));
        EXPECT_EQ (fromText.getDocumentElement(), nullptr);

        // Files from earlier rounds stay in the folder, so each round takes a new name. Both ways
        // of making a document are tried, because the refusal has to cover texts as well as files.
        const auto file = folder.getNonexistentChildFile ("doc", ".xml");
        ASSERT_TRUE (file.replaceWithText (text));
        YXMLDocument fromFile (file);
        EXPECT_EQ (fromFile.getDocumentElement(), nullptr);
    }
}

TEST (XmlWriting, AddTextChildAppendsOneChildPerCall)
{
    // The root owns the children added to it and deletes them with itself, so the returned
    // pointers are for looking at and must not be deleted here.
    juce::XmlElement root ("Setting");
    auto* first = YXMLDocument::addTextChild (&root, "WindowX", "12");
    auto* second = YXMLDocument::addTextChild (&root, "WindowX", "");

    ASSERT_EQ (root.getNumChildElements(), 2);
    EXPECT_EQ (root.getChildElement (0), first);
    EXPECT_EQ (root.getChildElement (1), second);
    EXPECT_EQ (first->getAllSubText(), "12");

    // Also an empty text is one text node.
    ASSERT_EQ (second->getNumChildElements(), 1);
    EXPECT_TRUE (second->getFirstChildElement()->isTextElement());
    // Of two children with the same tag the first answers, so the empty second one does not turn
    // the 12 into 0.
    EXPECT_EQ (YXMLDocument::getIntByPath ("windowx", &root, -1), 12);
}
} // namespace

namespace
{
// Wraps the inner text in depth elements. The quoted "/>" is there to mislead a counter that
// searches for that pair: it would take each element for an empty one and find no depth at all.
juce::String nested (int depth, const juce::String& inner)
{
    return juce::String::repeatedString ("<a x='/>'>", depth) + inner + juce::String::repeatedString ("</a>", depth);
}

TEST (YXMLDocumentParse, DeeplyNestedDocumentIsRefusedNotOverflowingTheStack)
{
    // A file from outside may nest elements far deeper than any of the program's files; JUCE's
    // parser (and XmlElement's destructor) recurse once per level. The nesting is counted as the
    // parser nests: markup hidden in a quoted value, or a reference the parser would read past the
    // closing quote, must not hide levels.
    const int deep = 300000;
    // Each text hides its levels differently. A counter that looks inside quotes sees a closing
    // tag in the second one's attribute. One that relies on quotes takes the tags of the third for
    // the value of c. One that skips a reference up to its semicolon passes over all 300000
    // opening tags of the fourth.
    const juce::String refused[] = {
        nested (deep, {}),
        juce::String::repeatedString ("<a x='</a>'>", deep) + juce::String::repeatedString ("</a>", deep),
        "<r><a b='&#x' c='>" + juce::String::repeatedString ("<a>", deep) + juce::String::repeatedString ("</a>", deep) + "</r>",
        "<r>&unterminated " + juce::String::repeatedString ("<a>", deep) + ";" + juce::String::repeatedString ("</a>", deep) + "</r>",
    };
    for (auto& text : refused)
    {
        // The texts run to millions of characters, so a failure message shows just their
        // beginning.
        SCOPED_TRACE (text.substring (0, 40));
        YXMLDocument doc (text);
        EXPECT_EQ (doc.getDocumentElement(), nullptr);
    }

    // Depth, not size, is what counts: empty elements, comments and CDATA add no level, and
    // references of every form are read through.
    const auto wide = "<?xml version=\"1.0\"?>\n<Root>"
                      + juce::String::repeatedString ("<b/><c></c><!-- <a> --><![CDATA[<a>]]>", 5000)
                      + "<d v=\"&quot;&#60;&#x3E;\" w='a&amp;b'>R&amp;B &lt;x&gt;</d></Root>";

    // Together with the refused texts these place the limit somewhere between 200 and 300000
    // levels. In the wide text, counting the tags inside comments and CDATA would add two levels
    // per repetition, 10000 in all with nothing closing them, although its elements nest no deeper
    // than two.
    const juce::String accepted[] = { nested (200, "<b>deep</b>"), wide };
    for (auto& text : accepted)
    {
        SCOPED_TRACE (text.substring (0, 40));
        YXMLDocument doc (text);
        EXPECT_NE (doc.getDocumentElement(), nullptr);
    }
}
} // namespace
