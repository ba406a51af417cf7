#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace T913
{
/** The one form of the program's process-wide objects: made on first use under the holder's own
    lock, read without a lock afterwards. A creation entered again on the creating thread (from
    the object's own constructor) is refused and gives null; other threads wait for the creation
    and get the object. The class keeps its holder as a function-local static of its .cpp and
    makes itself inside the maker it passes, so its constructor stays private.

    The holder's lock is taken briefly and takes no other lock while held, except what the
    object's own constructor takes. */
template <typename Obj>
class LazySingleton
{
public:
    LazySingleton() = default;
    /** Leaves a remaining object alone: an object that is never deleted lives on to the end of
        the process (or is deleted at shutdown by its own means). */
    ~LazySingleton() = default;

    /** The object; `make` (returning a new Obj) runs once, under the lock. Any thread. */
    template <typename Make>
    Obj* get (Make&& make)
    {
        if (auto* existing = instance.load (std::memory_order_acquire))
            return existing;

        const juce::ScopedLock sl (lock);

        if (auto* existing = instance.load (std::memory_order_relaxed))
            return existing;

        if (creating)
            return nullptr;

        creating = true;
        const struct Done { bool& flag; ~Done() { flag = false; } } done { creating };
        Obj* made = make();
        instance.store (made, std::memory_order_release);
        return made;
    }

    /** The same, made with Obj's public default constructor. */
    Obj* get()                                 { return get ([] { return new Obj(); }); }

    Obj* getWithoutCreating() const noexcept   { return instance.load (std::memory_order_acquire); }

    /** Clears the holder, then deletes the object, under the lock; the next get makes a new one.
        Callers make sure that nobody still uses the old one. */
    void destroy()
    {
        const juce::ScopedLock sl (lock);
        std::unique_ptr<Obj> old (instance.exchange (nullptr));
    }

    /** For an object going by other means (its own destructor): the holder lets go of it when it
        still holds this one, and leaves any other alone. */
    void forget (Obj* going) noexcept
    {
        instance.compare_exchange_strong (going, nullptr);
    }

private:
    juce::CriticalSection lock;
    std::atomic<Obj*> instance { nullptr };
    bool creating = false;   // the lock

    JUCE_DECLARE_NON_COPYABLE (LazySingleton)
};
} // namespace T913
