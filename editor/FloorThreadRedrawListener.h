#pragma once

namespace T913
{
class TypeUI;

/** How the chain model and the section editor ask the chain-drawing thread for pictures. Any
    thread; the requests are queued and coalesced. */
class FloorThreadRedrawListener
{
public:
    virtual ~FloorThreadRedrawListener() = default;
    /** Lay out and draw the whole floor. */
    virtual void requestFullRedraw() = 0;
    /** Repaint the changed controls of one unit (of every unit for null). */
    virtual void requestUnitRedraw (TypeUI* unit) = 0;
};
} // namespace T913
