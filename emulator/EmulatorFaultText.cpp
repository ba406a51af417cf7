/*
 * Turns the text of a fault list into faults with their pedals. parseEmulatorFaults splits the
 * text at semicolons and hands each entry that is not blank to a new EntryReader. The reader takes
 * the model and its number, then the kind, then gathers the options in a map, and only at the end
 * lays them over the kind's default fault. Each step reports trouble by returning false through
 * fail, and the caller puts the entry's text in front of that message. Results reach the caller's
 * vector only when every entry was read.
 */
#include "emulator/EmulatorFaultText.h"

#include "emulator/EmulatedPedals.h"
#include "core/SysExMessages.h"

#include <map>

namespace T913
{
namespace
{
using Kind = EmulatorFault::Kind;

// kindOf searches this table, so a kind must stand here as well as in nameOf to be readable; the
// order is also that of the names in its message.
constexpr Kind allKinds[] = { Kind::silence, Kind::late, Kind::wrongLength, Kind::badChecksum, Kind::errorStatus,
                              Kind::foreignId, Kind::padded, Kind::garbage, Kind::flood, Kind::storeUnanswered,
                              Kind::unplug };

struct RequestName
{
    const char* name;
    int request;
};

// Compared without regard to case by requestOf, which also lists the names in its message.
constexpr RequestName requestNames[] = {
    { "any", EmulatorFault::anyRequest },         { "identity", EmulatorFault::identityRequest },
    { "select", EmulatorFault::patchSelect },     { "count", SysEx::kRequestPatchCount },
    { "patch", SysEx::kRequestPatch },            { "write", SysEx::kPatchDump },
    { "begin", SysEx::kBeginWrite },              { "end", SysEx::kEndWrite },
    { "mode", SysEx::kRequestModeWord },          { "editbuf", SysEx::kRequestEditBuf },
    { "param", SysEx::kParamChange },             { "store", SysEx::kStoreOrSwap },
    { "editor", SysEx::kEditorModeOn },
};

/** The longest time a fault may name: a day. */
constexpr double maxTimeMs = 24.0 * 60.0 * 60.0 * 1000.0;
// Upper bound of nth= and count=; it has seven digits and so stays within the eight that integerOf
// accepts.
constexpr int maxCount = 1000000;

/** The fault of a kind before the entry's options: every answer, the struct's own defaults, and
    the request that a checksum or an unanswered store belongs to. */
EmulatorFault faultOf (Kind kind)
{
    // These two factories bring their own request (0x09 and 0x32), where the other kinds start
    // from anyRequest. An on= option still replaces it, and applyOptions sets the count in every
    // case.
    if (kind == Kind::badChecksum)
        return EmulatorFault::badChecksum();
    if (kind == Kind::storeUnanswered)
        return EmulatorFault::storeUnanswered();
    return EmulatorFault::of (kind, EmulatorFault::anyRequest);
}

/** Reads one entry; the first problem found is kept in `error` and ends the reading. */
class EntryReader
{
public:
    juce::String error;

    // Returns false so that callers can report and leave in one statement. Only the first message
    // is kept, because applyOptions goes on reading values after one has failed.
    bool fail (const juce::String& text)
    {
        if (error.isEmpty())
            error = text;
        return false;
    }

    /** Whole decimal digits, or 0x and hex digits, within [low, high]. */
    bool integerOf (const juce::String& key, const juce::String& value, int low, int high, int& out)
    {
        const bool hex = value.startsWithIgnoreCase ("0x");
        const bool negative = ! hex && value.startsWithChar ('-');
        const auto digits = hex || negative ? value.substring (hex ? 2 : 1) : value;
        // A lone "-" or "0x" leaves no digits and is refused here. Eight digits at most keep the
        // number well inside 64 bits.
        if (digits.isEmpty() || digits.length() > 8
            || ! digits.containsOnly (hex ? "0123456789abcdefABCDEF" : "0123456789"))
            return fail (key + "=" + value + " is not a whole number");

        // The range is checked in 64 bits before narrowing: 0xFFFFFFFF is 4294967295 here and is
        // refused, where an int could have turned it into -1.
        const auto number = hex ? (juce::int64) digits.getHexValue64() : (negative ? -1 : 1) * digits.getLargeIntValue();
        if (number < low || number > high)
            return fail (key + "=" + value + " is outside " + juce::String (low) + " to " + juce::String (high));
        out = (int) number;
        return true;
    }

    /** "250ms", "2s", "1.5s". */
    bool timeOf (const juce::String& key, const juce::String& value, int& out)
    {
        // "ms" has to be tested first, since "250ms" ends in "s" too and would otherwise lose only
        // one character.
        const bool ms = value.endsWithIgnoreCase ("ms");
        const bool s = ! ms && value.endsWithIgnoreCase ("s");
        if (! ms && ! s)
            return fail (key + "=" + value + " needs a unit: ms or s (for example 2s or 500ms)");
        const auto number = value.dropLastCharacters (ms ? 2 : 1);
        // Digits with at most one point inside them: ".5s", "5.s" and "1.2.3s" are refused, and
        // with no sign allowed a time is never negative. Without a point both searches give -1 and
        // so agree.
        if (number.isEmpty() || number.length() > 12 || ! number.containsOnly ("0123456789.")
            || number.startsWithChar ('.') || number.endsWithChar ('.')
            || number.indexOfChar ('.') != number.lastIndexOfChar ('.'))
            return fail (key + "=" + value + " is not a time");

        // "1.5s" becomes 1.5 * 1000 = 1500. The limit of a day, 86400000 ms, fits an int, so the
        // rounding below cannot overflow.
        const double timeMs = number.getDoubleValue() * (ms ? 1.0 : 1000.0);
        if (timeMs > maxTimeMs)
            return fail (key + "=" + value + " is longer than a day");
        out = juce::roundToInt (timeMs);
        return true;
    }

    bool requestOf (const juce::String& value, int& out)
    {
        for (auto& r : requestNames)
            if (value.equalsIgnoreCase (r.name))
            {
                out = r.request;
                return true;
            }
        // A number must be a command byte, so on=41 and on=0x29 mean the same, while
        // identityRequest (0x100) and patchSelect (0x101) can be reached by name only.
        if (value.startsWithIgnoreCase ("0x") || value.containsOnly ("0123456789"))
            return integerOf ("on", value, 0, 0x7F, out);

        juce::StringArray names;
        for (auto& r : requestNames)
            names.add (r.name);
        return fail ("on=" + value + " names no request (" + names.joinIntoString (", ") + " or a command byte)");
    }

    bool kindOf (const juce::String& name, Kind& out)
    {
        // Filled while searching; the list is complete just when no kind matched, which is when
        // the message needs it.
        juce::StringArray names;
        for (auto kind : allKinds)
        {
            if (name.equalsIgnoreCase (nameOf (kind)))
            {
                out = kind;
                return true;
            }
            names.add (nameOf (kind));
        }
        return fail ("\"" + name + "\" is no fault (" + names.joinIntoString (", ") + ")");
    }

    // On failure `named` may be partly filled, so the caller must drop it.
    bool read (const juce::String& entry, NamedEmulatorFault& named)
    {
        juce::StringArray words;
        words.addTokens (entry, " \t\r\n", {});
        // Runs of blanks give empty tokens; with these removed, word 0 is the pedal, word 1 the
        // kind and the rest are options.
        words.removeEmptyStrings();
        if (words.size() < 2)
            return fail ("give a pedal and a fault, for example \"R9 silence\"");

        named.model = words[0].upToFirstOccurrenceOf ("#", false, false);
        if (findEmulatedModel (named.model) == nullptr)
            return fail ("\"" + named.model + "\" is no model of emulated pedal");
        if (words[0].containsChar ('#'))
        {
            const auto number = words[0].fromFirstOccurrenceOf ("#", false, false);
            // Anything but one or two digits becomes 0, as does "R9#" with nothing after it. The
            // test below names 0 separately because isPositiveAndNotGreaterThan accepts it.
            named.ordinal = number.containsOnly ("0123456789") && number.length() <= 2 ? number.getIntValue() : 0;
            if (! juce::isPositiveAndNotGreaterThan (named.ordinal, maxEnvironmentPedals) || named.ordinal == 0)
                return fail ("the number after # must be 1 to " + juce::String (maxEnvironmentPedals));
        }

        Kind kind = Kind::silence;
        if (! kindOf (words[1], kind))
            return false;

        // All options are gathered before any is applied, so their written order does not matter:
        // "to=8s from=5s" reads like "from=5s to=8s".
        std::map<juce::String, juce::String> options;
        for (int i = 2; i < words.size(); ++i)
            if (! readOption (words[i], kind, options))
                return false;

        named.fault = faultOf (kind);
        return applyOptions (options, named.fault);
    }

private:
    bool readOption (const juce::String& word, Kind kind, std::map<juce::String, juce::String>& options)
    {
        // Lower case makes "On=" and "on=" the same key, for the lookups and for the check against
        // duplicates.
        const auto key = word.upToFirstOccurrenceOf ("=", false, false).toLowerCase();
        const auto value = word.fromFirstOccurrenceOf ("=", false, false);
        if (! word.containsChar ('=') || key.isEmpty() || value.isEmpty())
            return fail ("\"" + word + "\" is not of the form key=value");
        if (options.count (key) != 0)
            return fail (key + "= is given twice");

        // Options that fit one kind only, each with that kind; delay= with silence is an error. A
        // key added here or to commonOptions also needs its step in applyOptions, or it would be
        // accepted without effect.
        static const std::map<juce::String, Kind> ownOptions { { "delay", Kind::late }, { "delta", Kind::wrongLength },
                                                              { "status", Kind::errorStatus }, { "id", Kind::foreignId },
                                                              { "copies", Kind::flood } };
        static const juce::StringArray commonOptions { "on", "from", "to", "nth", "for", "count" };
        auto own = ownOptions.find (key);
        if (own == ownOptions.end() && ! commonOptions.contains (key))
            return fail ("\"" + key + "\" is no option of a fault");
        if (own != ownOptions.end() && own->second != kind)
            return fail (key + "= belongs to " + nameOf (own->second) + ", not to " + nameOf (kind));
        if (key == "count" && kind == Kind::unplug)
            return fail ("count= does not apply to unplug, which spoils no answer");

        options[key] = value;
        return true;
    }

    bool applyOptions (std::map<juce::String, juce::String>& options, EmulatorFault& fault)
    {
        const auto has = [&options] (const char* key) { return options.count (key) != 0; };
        bool ok = true;

        // The call stands left of `&& ok`, so each value is still read after an earlier one
        // failed. Looking up through has first keeps operator[] from adding empty entries.
        if (has ("on"))
            ok = requestOf (options["on"], fault.request) && ok;
        if (has ("delay"))
            ok = timeOf ("delay", options["delay"], fault.delayMs) && ok;
        else if (fault.kind == Kind::late)
            return fail ("late needs delay=<time>");
        if (has ("delta"))
            ok = integerOf ("delta", options["delta"], -SysEx::kMaxFrameBytes, SysEx::kMaxFrameBytes, fault.lengthDelta) && ok;
        // The default is -1, so only a written delta=0 gets here.
        if (fault.kind == Kind::wrongLength && fault.lengthDelta == 0)
            return fail ("delta=0 changes no length");
        if (has ("status"))
            ok = integerOf ("status", options["status"], 0, 0x7F, fault.status) && ok;
        if (has ("id"))
            ok = integerOf ("id", options["id"], 0, 0x7F, fault.foreignModelId) && ok;
        if (has ("copies"))
            ok = integerOf ("copies", options["copies"], 2, 10000, fault.copies) && ok;
        if (has ("from"))
            ok = timeOf ("from", options["from"], fault.startMs) && ok;
        if (has ("to"))
            ok = timeOf ("to", options["to"], fault.endMs) && ok;
        if (has ("nth"))
            ok = integerOf ("nth", options["nth"], 1, maxCount, fault.nth) && ok;
        if (has ("count"))
            ok = integerOf ("count", options["count"], 1, maxCount, fault.count) && ok;
        else
            fault.count = fault.nth > 0 && fault.kind != Kind::unplug ? 1 : EmulatorFault::always;
        // The checks below compare fields with each other, which makes sense only when every value
        // was read.
        if (! ok)
            return false;

        // Without to=, endMs is -1 and would fail this comparison, hence the has test. Equal times
        // are refused as an empty span.
        if (has ("to") && fault.endMs <= fault.startMs)
            return fail ("to= must come after from=");
        if (has ("for"))
        {
            int length = 0;
            if (has ("to"))
                return fail ("give to= or for=, not both");
            if (! timeOf ("for", options["for"], length))
                return false;
            if (length <= 0)
                return fail ("for= must be longer than 0 ms");
            // With nth the start is unknown until that request arrives, so the length itself is
            // kept. Otherwise the end is known now: from=5s for=3s gives startMs 5000 and endMs
            // 8000.
            if (fault.nth > 0)
                fault.durationMs = length;
            else
                fault.endMs = fault.startMs + length;
        }
        return true;
    }
};
} // namespace

juce::Result parseEmulatorFaults (const juce::String& text, std::vector<NamedEmulatorFault>& out)
{
    out.clear();
    juce::StringArray entries;
    entries.addTokens (text, ";", {});

    // Collected apart from `out`, so a bad entry after good ones leaves `out` empty.
    std::vector<NamedEmulatorFault> faults;
    for (auto& entry : entries)
    {
        // Lets a list end in ";" or hold blank entries.
        if (entry.trim().isEmpty())
            continue;
        // New for each entry, because a reader's error stays set once it has one.
        EntryReader reader;
        NamedEmulatorFault named;
        if (! reader.read (entry.trim(), named))
            return juce::Result::fail ("\"" + entry.trim() + "\": " + reader.error);
        faults.push_back (named);
    }
    out = std::move (faults);
    return juce::Result::ok();
}
} // namespace T913
