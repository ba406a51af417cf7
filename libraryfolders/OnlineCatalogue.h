#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** One entry of a model's online catalogue: one downloadable patch set. A value: the download
    manager keeps the catalogue's entries and hands out copies, and tree items keep their own.
    Nothing shows isNew or comment; they travel with the entry. Any thread. */
class DL_FileInfo
{
public:
    DL_FileInfo() = default;
    DL_FileInfo (const DL_FileInfo&) = default;
    DL_FileInfo& operator= (const DL_FileInfo&) = default;
    virtual ~DL_FileInfo() = default;

    /** Fills the entry from a "Patchset" element (its tag compared exactly): the "name" and
        "new" attributes (names ignoring case; new only for the value "true" exactly), the whole
        text of the first "Comment" child, and one URL per child element of the first "Urls"
        child, each that child's whole text as it stands (both tags ignoring case). False, with
        the entry untouched, for a null element or any other tag. */
    bool parse (const juce::XmlElement* element);

    bool isNew = false;
    /** The set's files, in document order, as the server wrote them: outside input, checked by
        online::localFileForSetUrl before anything is requested. */
    juce::StringArray urls;
    juce::String name;
    juce::String comment;
};

/** The online library's rules for what comes from the server and from the settings: which
    server and path a catalogue is asked at, what a catalogue document holds, and where a
    downloaded file may be stored. Pure functions; any thread. */
namespace online
{
/** Reads longer than these fail. */
inline constexpr size_t kMaxCatalogueBytes = 1024 * 1024;
inline constexpr size_t kMaxSetFileBytes = 8 * 1024 * 1024;
/** The longest local file name, in bytes. */
inline constexpr int kMaxLocalNameBytes = 255;

/** True for a host name ("library.example.com", letters, digits, "-", "_" and "."), an IPv4
    address or an IPv6 address in brackets, with an optional ":port" (1 to 65535). Anything else,
    empty or holding a "/", "@", "?", "#", a blank or a control character among others, names no
    server: nothing may be requested from it. */
bool isValidHost (const juce::String& host);

/** The path of the model's catalogue on the server ("/archive/tweak_pass/R9/R9DownloadInfo.xml");
    empty for flags of no model. */
juce::String cataloguePathFor (juce::uint32 modelFlags);

/** "http://" + host + the model's catalogue path; empty when the host is not valid or the flags
    name no model, and then nothing is to be requested. */
juce::String catalogueAddress (const juce::String& host, juce::uint32 modelFlags);

/** The model's folder below the Online folder ("R4Ko", "R6", "R4_8Pa", "R4_8Te", "R4_8Wo", "L6",
    "R9", "R6Q"); empty for flags of no model. */
juce::String modelFolderFor (juce::uint32 modelFlags);

/** True when the text parses as XML (through the program's guarded reader) and its document
    element has a "Patchsets" child (tag ignoring case). */
bool isValidCatalogue (const juce::String& text);

/** Appends the catalogue's entries, in document order: every child of the first "Patchsets"
    element that DL_FileInfo::parse accepts. False, with nothing appended, for a text that is
    not a valid catalogue. */
bool readCatalogue (const juce::String& text, juce::OwnedArray<DL_FileInfo>& entries);

/** The part of a set URL after its last "/" (the whole URL when it holds none). */
juce::String fileNameOfUrl (const juce::String& url);

/** True for a name a downloaded file of the model may be stored under: a plain name of the file
    name characters (libraryfiles::kFileSafeCharacters), not starting with ".", at most
    kMaxLocalNameBytes bytes, ending in a patch-group extension the model's groups load. */
bool isAcceptedLocalName (const juce::String& name, juce::uint32 modelFlags);

/** Where the file of a set URL is stored: onlineFolder/model folder/file name of the URL. An
    empty File, and then nothing may be fetched or written, when the URL is not http or https,
    its file name is not accepted, the flags name no model, or the file would not lie directly
    in the model folder. */
juce::File localFileForSetUrl (const juce::File& onlineFolder, const juce::String& url, juce::uint32 modelFlags);
} // namespace online
} // namespace T913
