#pragma once

namespace T913
{
class CtrlBase;
class TypeUI;

/** What lies at a point of the chain view. Kinds: 0 nothing, 1 a unit, 2 a control of a unit,
    4 a unit's type-change area. The unit number is the 1-based chain entry. */
struct HitRecord
{
    enum Kind { nothing = 0, unit = 1, control = 2, typeChange = 4 };

    int kind = nothing;
    TypeUI* unitPanel = nullptr;
    int unitNumber = 0;
    CtrlBase* ctrl = nullptr;
};

/** The drawing thread's hit test fills the same record. */
using FloorHit = HitRecord;
} // namespace T913
