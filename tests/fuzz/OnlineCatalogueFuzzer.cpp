// Feeds arbitrary bytes to the online library's catalogue reader as a downloaded catalogue, then
// asks where each listed file would be stored, and reads the first line as a server host. Besides
// the sanitizers' checks it traps when the reader and the validity check disagree, when a stored
// file would not lie directly in its model's folder or bears a name the rules refuse, or when an
// accepted host holds a character that could change what the request addresses.
#include "FuzzSupport.h"

#include "base/HttpFetch.h"
#include "libraryfolders/LibraryFileOps.h"
#include "libraryfolders/OnlineCatalogue.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace T913;
    if (size > online::kMaxCatalogueBytes)
        return 0;   // the read refuses anything longer

    const auto text = tpfuzz::textOf (data, size);
    juce::OwnedArray<DL_FileInfo> entries;
    const bool valid = online::isValidCatalogue (text);
    tpfuzz::check (online::readCatalogue (text, entries) == valid);
    tpfuzz::check (valid || entries.isEmpty());

    static const juce::File onlineFolder ("/tmp/tp-fuzz-online/Online");
    for (auto* entry : entries)
    {
        DL_FileInfo copy (*entry);
        tpfuzz::check (copy.urls == entry->urls && copy.name == entry->name);
        for (const auto& url : entry->urls)
        {
            for (juce::uint32 flags : { 0x001u, 0x004u, 0x008u, 0x040u, 0x080u, 0x300u, 0x400u })
            {
                const auto file = online::localFileForSetUrl (onlineFolder, url, flags);
                if (file == juce::File())
                    continue;
                const auto name = file.getFileName();
                tpfuzz::check (isHttpAddress (url));
                tpfuzz::check (file.getParentDirectory() == onlineFolder.getChildFile (online::modelFolderFor (flags)));
                tpfuzz::check (name == online::fileNameOfUrl (url));
                tpfuzz::check (libraryfiles::isPlainName (name) && ! name.startsWithChar ('.'));
                tpfuzz::check (libraryfiles::hasOnlyFileSafeCharacters (name));
                tpfuzz::check ((int) name.getNumBytesAsUTF8() <= online::kMaxLocalNameBytes);
            }
        }
    }

    const auto host = text.upToFirstOccurrenceOf ("\n", false, false);
    if (online::isValidHost (host))
    {
        tpfuzz::check (host.isNotEmpty());
        for (auto c : { '/', '@', '?', '#', ' ', '\t', '\r', '\\', '%' })
            tpfuzz::check (! host.containsChar (c));
        for (auto p = host.getCharPointer(); ! p.isEmpty(); ++p)
            tpfuzz::check (*p > ' ' && *p < 0x7F);
        tpfuzz::check (isHttpAddress (online::catalogueAddress (host, 0x080)));
    }
    return 0;
}
