#pragma once

#include "base/YXMLDocument.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace T913
{
/** One effect type's layout file, parsed. Never changed once made, so any number of libraries on
    any threads read one copy at the same time. */
struct ParsedLayout
{
    std::unique_ptr<YXMLDocument> document;
    const juce::XmlElement* root = nullptr;     // owned by document; never null in a made layout

    /** Parses a layout text; null when it does not parse (the document's own refusals). */
    static std::shared_ptr<const ParsedLayout> fromText (const juce::String& layoutText);
};

/** The layouts read from the install's type archives, each member read and parsed once per run.
    The archives are install data: a member is read again only when its file changes size or
    modification time (an install replaced under a running program, or a test's fixture).
    A member that cannot be read or parsed is not kept, so the next use tries again.

    Any thread (the message thread, the chain-drawing thread, the MIDI input thread and the
    library's group readers all make type libraries). The store's lock is a leaf held only while
    the table is looked at or filled in; reads and parses run outside it. */
namespace ParsedLayouts
{
/** The layout in `member` (a loose file, or a member of the archive its path goes through); null
    with the reason in `why` when it cannot be read or parsed. */
std::shared_ptr<const ParsedLayout> get (const juce::File& member, juce::Result& why);
} // namespace ParsedLayouts
} // namespace T913
