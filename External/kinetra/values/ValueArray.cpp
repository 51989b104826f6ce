/*
 * Hashes value names to IDs and creates, copies and blends arrays of typed values described by a
 * constant. Each constant entry gives an ID, a type and a slot index, while the values sit in
 * separate bool, int, float and vector arrays. An operation therefore goes from entry position to
 * type and then to slot, and per-value masks and weights are indexed by entry position, not by
 * slot. The counting pass decides how large a created array is, and the by-ID and blending
 * functions check each slot against those sizes before touching it. Where two constants differ,
 * values are matched by ID.
 */
#include "External/kinetra/values/ValueArray.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <zlib.h>

namespace kinetra
{
namespace
{
// The position in this list is the index that GetValueNameID takes, so the order is part of the
// interface: GravityWeight has to stay at 43 to agree with kGravityWeightValueIndex. A name added
// or removed must change kValueNameCount too, since with too few names the trailing entries would
// be null and the table builder would pass them to strlen.
const char* const kValueNames[kValueNameCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax",
    "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB",
    "WeightC", "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime",
    "DeltaTime", "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight",
    "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime", "DoTransition",
    "NextStateStartTime", "TransitionDuration", "TransitionOffset", "TransitionStartTime", "StateMachineWeight",
    "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT",
    "LeftFoot.WeightR", "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX",
    "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT",
    "LeftFootStableQ", "RightFootStableT", "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT",
    "RootStableQ", "LeftFootProjX", "RightFootProjX", "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX",
    "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY",
    "ScaleZ"};

// Folds a null constant and a constant without an array into one null result, so callers need a
// single test before they read m_Count or an entry.
const ValueConstant* Entries(const ValueArrayConstant* constant)
{
    return constant != nullptr ? constant->m_ValueArray.GetOrNull() : nullptr;
}
}

std::uint32_t ValueIDFromName(const char* bytes, std::size_t length)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0)
    {
        // zlib takes the length as a uInt, which can be narrower than size_t, so long input goes
        // in pieces of at most 0x40000000 bytes. Passing the running CRC back in gives the same
        // result as one call: 0x50000000 bytes are hashed as 0x40000000 and then 0x10000000.
        const uInt piece = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes), piece);
        bytes += piece;
        length -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

std::uint32_t ValueIDFromName(const char* name)
{
    return ValueIDFromName(name, std::strlen(name));
}

const ValueNameEntry* GetValueNameTable()
{
    // The language runs a local static's initializer once, even when several threads arrive
    // together. The entries inside the lambda are static as well, so the pointer it returns stays
    // valid after the lambda ends.
    static const ValueNameEntry* const table = [] {
        static ValueNameEntry entries[kValueNameCount] = {};
        for (int i = 0; i < kValueNameCount; ++i)
            entries[i] = ValueNameEntry{ValueIDFromName(kValueNames[i]), kValueNames[i]};
        return entries;
    }();
    return table;
}

std::uint32_t GetValueNameID(int index)
{
    // The index is not checked, so it must lie in 0 to kValueNameCount - 1.
    return GetValueNameTable()[index].id;
}

std::int32_t FindValueIndex(const ValueArrayConstant* constant, std::uint32_t id)
{
    const ValueConstant* entries = Entries(constant);
    if (entries == nullptr)
        return -1;
    // A linear scan, so the by-ID copy and the blend, which call this inside their loops, cost
    // roughly the product of the two entry counts.
    for (std::uint32_t i = 0; i < constant->m_Count; ++i)
        if (entries[i].m_ID == id)
            return static_cast<std::int32_t>(i);
    return -1;
}

void CountValueSlots(const ValueArrayConstant& constant, std::uint32_t counts[5])
{
    std::fill(counts, counts + 5, 0u);
    const ValueConstant* entries = Entries(&constant);
    // The type value indexes counts directly, so the upper bound keeps an unknown type from
    // writing past the five elements. Type 2 is a gap in ValueType, and its count stays 0.
    for (std::uint32_t i = 0; entries != nullptr && i < constant.m_Count; ++i)
        if (entries[i].m_Type <= kBoolType && entries[i].m_Type != 2)
            ++counts[entries[i].m_Type];
}

bool ValueSlotsAreConsistent(const ValueArrayConstant& constant)
{
    std::uint32_t counts[5];
    CountValueSlots(constant, counts);
    const ValueConstant* entries = Entries(&constant);
    for (std::uint32_t i = 0; entries != nullptr && i < constant.m_Count; ++i)
    {
        // Slots are compared with the tally of the entry's own type. With two floats, indices 0
        // and 1 pass, but 0 and 2 fail because the array would have only two float slots. Entries
        // of uncounted types are ignored.
        const std::uint32_t type = entries[i].m_Type;
        if (type <= kBoolType && type != 2 && entries[i].m_Index >= counts[type])
            return false;
    }
    return true;
}

ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    ValueArray* values = memory::Construct<ValueArray>(allocator, 4);
    if (values == nullptr)
        return nullptr;
    // The counts start at zero, so a null constant yields a valid array object with no slots of
    // any type.
    std::uint32_t counts[5] = {};
    if (constant != nullptr)
        CountValueSlots(*constant, counts);
    values->m_BoolCount = counts[kBoolType];
    values->m_BoolValues.Set(memory::AllocateArray<bool>(allocator, counts[kBoolType], 1));
    values->m_IntCount = counts[kIntType];
    values->m_IntValues.Set(memory::AllocateArray<std::int32_t>(allocator, counts[kIntType], 4));
    values->m_FloatCount = counts[kFloatType];
    values->m_FloatValues.Set(memory::AllocateArray<float>(allocator, counts[kFloatType], 4));
    values->m_VectorCount = counts[kVectorType];
    values->m_VectorValues.Set(memory::AllocateArray<math::float4>(allocator, counts[kVectorType], 16));
    // Every slot starts as false or zero. Default values are not known here, so a caller that
    // wants them has to copy them in afterwards.
    for (std::uint32_t i = 0; i < values->m_BoolCount; ++i)
        values->m_BoolValues[i] = false;
    for (std::uint32_t i = 0; i < values->m_IntCount; ++i)
        values->m_IntValues[i] = 0;
    for (std::uint32_t i = 0; i < values->m_FloatCount; ++i)
        values->m_FloatValues[i] = 0.0f;
    for (std::uint32_t i = 0; i < values->m_VectorCount; ++i)
        values->m_VectorValues[i] = math::float4{};
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    // The four arrays go before the struct, because the offset pointers that lead to them are
    // stored inside it.
    memory::Free(allocator, values->m_BoolValues.GetOrNull());
    memory::Free(allocator, values->m_IntValues.GetOrNull());
    memory::Free(allocator, values->m_FloatValues.GetOrNull());
    memory::Free(allocator, values->m_VectorValues.GetOrNull());
    allocator.Deallocate(values);
}

// Copies slot by slot with no regard to IDs, so it suits arrays laid out by the same constant.
// When the counts differ, only the common leading slots are copied and the rest of the destination
// keeps its values.
void CopyValueArray(const ValueArray& source, ValueArray& destination)
{
    // The bool is read as a raw byte and only its lowest bit counts, since loading a bool whose
    // byte is neither 0 nor 1 is undefined. A byte of 3 becomes true and a byte of 2 becomes
    // false.
    for (std::uint32_t i = 0; i < std::min(source.m_BoolCount, destination.m_BoolCount); ++i)
        destination.m_BoolValues[i] = (reinterpret_cast<const std::uint8_t*>(source.m_BoolValues.Get())[i] & 1) != 0;
    for (std::uint32_t i = 0; i < std::min(source.m_IntCount, destination.m_IntCount); ++i)
        destination.m_IntValues[i] = source.m_IntValues[i];
    for (std::uint32_t i = 0; i < std::min(source.m_FloatCount, destination.m_FloatCount); ++i)
        destination.m_FloatValues[i] = source.m_FloatValues[i];
    for (std::uint32_t i = 0; i < std::min(source.m_VectorCount, destination.m_VectorCount); ++i)
        destination.m_VectorValues[i] = source.m_VectorValues[i];
}

namespace
{
// Slot i of the array of a type, or null when the array has no such slot.
template <class T>
T* Slot(std::uint32_t count, const OffsetPtr<T>& array, std::uint32_t i)
{
    // The bound is tested before the array pointer is resolved, so an empty array is never
    // dereferenced.
    return i < count ? array.Get() + i : nullptr;
}
}

void CopyValueArrayByID(const ValueArrayConstant* sourceConstant, const ValueArray& sourceValues,
                        const std::int32_t* sourceIndices, std::uint32_t count,
                        const ValueArrayConstant* destinationConstant, ValueArray& destinationValues,
                        float* destinationMask)
{
    const ValueConstant* destinationEntries = Entries(destinationConstant);
    // The mask is cleared before the early return below, so a caller with no source entries still
    // gets all zeros instead of stale marks.
    if (destinationMask != nullptr && destinationEntries != nullptr)
        std::fill(destinationMask, destinationMask + destinationConstant->m_Count, 0.0f);
    const ValueConstant* sourceEntries = Entries(sourceConstant);
    if (sourceEntries == nullptr || destinationEntries == nullptr)
        return;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Without an index list, the first count source entries are taken in order. With one, each
        // element names a source entry, and negative or too large elements are skipped.
        const std::int32_t s = sourceIndices != nullptr ? sourceIndices[i] : static_cast<std::int32_t>(i);
        if (s < 0 || static_cast<std::uint32_t>(s) >= sourceConstant->m_Count)
            continue;
        const ValueConstant& source = sourceEntries[s];
        const std::int32_t d = FindValueIndex(destinationConstant, source.m_ID);
        if (d < 0)
            continue;
        const ValueConstant& destination = destinationEntries[d];
        // An equal ID is not enough: a float is never converted to an int, and a mismatched pair
        // leaves both the value and its mask element alone.
        if (destination.m_Type != source.m_Type)
            continue;
        switch (source.m_Type)
        {
        case kVectorType:
            if (auto* to = Slot(destinationValues.m_VectorCount, destinationValues.m_VectorValues, destination.m_Index))
                if (auto* from = Slot(sourceValues.m_VectorCount, sourceValues.m_VectorValues, source.m_Index))
                    *to = *from;
            break;
        case kFloatType:
            if (auto* to = Slot(destinationValues.m_FloatCount, destinationValues.m_FloatValues, destination.m_Index))
                if (auto* from = Slot(sourceValues.m_FloatCount, sourceValues.m_FloatValues, source.m_Index))
                    *to = *from;
            break;
        case kIntType:
            if (auto* to = Slot(destinationValues.m_IntCount, destinationValues.m_IntValues, destination.m_Index))
                if (auto* from = Slot(sourceValues.m_IntCount, sourceValues.m_IntValues, source.m_Index))
                    *to = *from;
            break;
        case kBoolType:
            if (auto* to = Slot(destinationValues.m_BoolCount, destinationValues.m_BoolValues, destination.m_Index))
                if (auto* from = Slot(sourceValues.m_BoolCount, sourceValues.m_BoolValues, source.m_Index))
                    *to = (*reinterpret_cast<const std::uint8_t*>(from) & 1) != 0;
            break;
        default:
            break;
        }
        if (destinationMask != nullptr)
            destinationMask[d] = 1.0f;
    }
}

namespace
{
// Calls combine for each float entry the mask lets through, handing it the entry index and both
// values. One constant addresses both arrays, so they must share its layout. For an int entry
// followed by a float entry with slot 0, mask[1] decides and float slot 0 is used.
template <class Combine>
void ForEachDrivenFloat(const ValueArrayConstant* constant, ValueArray& destination, const ValueArray& source,
                        const bool* mask, Combine combine)
{
    const ValueConstant* entries = Entries(constant);
    for (std::uint32_t i = 0; entries != nullptr && i < constant->m_Count; ++i)
    {
        if (entries[i].m_Type != kFloatType || (mask != nullptr && !mask[i]))
            continue;
        float* to = Slot(destination.m_FloatCount, destination.m_FloatValues, entries[i].m_Index);
        const float* from = Slot(source.m_FloatCount, source.m_FloatValues, entries[i].m_Index);
        if (to != nullptr && from != nullptr)
            combine(i, *to, *from);
    }
}
}

void ResetCurveDrivenValues(ValueArray& values, const ValueArrayConstant* constant, const ValueArray* defaultValues,
                            const bool* isAdditional)
{
    // A missing mask means nothing is reset here, whereas in the blend and add functions below it
    // selects every float.
    if (defaultValues == nullptr || isAdditional == nullptr)
        return;
    ForEachDrivenFloat(constant, values, *defaultValues, isAdditional, [](std::uint32_t, float& to, float from) { to = from; });
}

void BlendCurveDrivenValues(const ValueArrayConstant* constant, ValueArray& destination, const ValueArray& source, float weight,
                            const float* perValueWeights, const bool* mask)
{
    ForEachDrivenFloat(constant, destination, source, mask, [&](std::uint32_t i, float& to, float from) {
        // With weight 0.5 and a per-value weight of 0.5, w is 0.25, so a source of 8 over a
        // destination of 4 gives 8 · 0.25 + 4 · 0.75 = 5.
        const float w = (perValueWeights != nullptr ? perValueWeights[i] : 1.0f) * weight;
        to = from * w + to * (1.0f - w);
    });
}

void AddCurveDrivenValues(const ValueArrayConstant* constant, ValueArray& destination, const ValueArray& source, float weight,
                          const float* perValueWeights, const bool* mask)
{
    ForEachDrivenFloat(constant, destination, source, mask, [&](std::uint32_t i, float& to, float from) {
        // The destination is not scaled down, unlike in the blend: with the same weights, a source
        // of 8 adds 2 to a destination of 4 and gives 6.
        to = to + from * weight * (perValueWeights != nullptr ? perValueWeights[i] : 1.0f);
    });
}

void BlendValueArrayFloats(const ValueArrayConstant* const* sourceConstants, const ValueArray* const* sourceValues,
                           const float* weights, std::uint32_t count, const ValueArrayConstant& destinationConstant,
                           const ValueArray& defaultValues, ValueArray& destinationValues, float* weightSums)
{
    const ValueConstant* entries = Entries(&destinationConstant);
    for (std::uint32_t d = 0; entries != nullptr && d < destinationConstant.m_Count; ++d)
    {
        // weightSums needs one element per destination entry. Non-float entries get 0 and their
        // values stay untouched.
        weightSums[d] = 0.0f;
        if (entries[d].m_Type != kFloatType)
            continue;
        float* destination = Slot(destinationValues.m_FloatCount, destinationValues.m_FloatValues, entries[d].m_Index);
        if (destination == nullptr)
            continue;
        const float* fallback = Slot(defaultValues.m_FloatCount, defaultValues.m_FloatValues, entries[d].m_Index);
        float accumulator = 0.0f;
        for (std::uint32_t k = 0; k < count; ++k)
        {
            // A source that lacks the ID contributes the default at its full weight instead of
            // dropping out. With weights 0.5 and 0.5, a source value of 4 and a default of 2 for
            // the other source, the result is 3.
            float value = fallback != nullptr ? *fallback : 0.0f;
            const std::int32_t e = FindValueIndex(sourceConstants[k], entries[d].m_ID);
            if (e >= 0 && sourceValues[k] != nullptr)
            {
                const ValueConstant& source = Entries(sourceConstants[k])[e];
                if (const float* from = Slot(sourceValues[k]->m_FloatCount, sourceValues[k]->m_FloatValues, source.m_Index))
                    value = *from;
            }
            // The sum includes sources that fell back to the default, and the result is not
            // divided by it. Weights that do not add up to 1 therefore scale the value, and a
            // count of 0 writes 0, not the default.
            weightSums[d] += weights[k];
            accumulator += value * weights[k];
        }
        *destination = accumulator;
    }
}
}
