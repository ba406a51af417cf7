#pragma once

namespace T913
{
class CurrentData;

/** How additions, removals and changes of the current pedal are announced (commands 15 to 18),
    to the main component only, which passes them on. Every operation does nothing by default.
    Message thread. */
class CurrentNotificationList
{
public:
    virtual ~CurrentNotificationList() = default;

    /** An entry was added and is current. */
    virtual void added (int kind, CurrentData* current)                        { (void) kind; (void) current; }
    /** The entry with that id was removed; `current` (maybe null) is the entry now current. */
    virtual void removed (int kind, CurrentData* current, int removedId)       { (void) kind; (void) current; (void) removedId; }
    /** Another entry became current. */
    virtual void currentChanged (int kind, CurrentData* current)               { (void) kind; (void) current; }
    /** The same event as removed, sent by another command. */
    virtual void removedAt (int kind, CurrentData* current, int removedId)     { (void) kind; (void) current; (void) removedId; }
};
} // namespace T913
