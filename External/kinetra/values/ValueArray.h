#pragma once
// Typed named values: value IDs (CRC-32 of the name, as zlib computes it), the value constants
// that describe which IDs an array holds, the arrays themselves and the operations on them.
#include <cstddef>
#include <cstdint>

#include "External/kinetra/math/Math.h"
#include "External/kinetra/memory/Allocator.h"
#include "External/kinetra/memory/OffsetPtr.h"

namespace kinetra
{
enum ValueType : std::uint32_t
{
    kVectorType = 0,
    kFloatType = 1,
    kIntType = 3,
    kBoolType = 4,
};

struct ValueConstant
{
    std::uint32_t m_ID = 0;
    std::uint32_t m_TypeID = 0;
    std::uint32_t m_Type = 0;
    std::uint32_t m_Index = 0;
};
static_assert(sizeof(ValueConstant) == 16);

struct ValueArrayConstant
{
    std::uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;
};

struct ValueArray
{
    std::uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    std::uint32_t m_IntCount = 0;
    OffsetPtr<std::int32_t> m_IntValues;
    std::uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    std::uint32_t m_VectorCount = 0;
    OffsetPtr<math::float4> m_VectorValues;
};

struct ValueNameEntry
{
    std::uint32_t id;
    const char* name;
};
constexpr int kValueNameCount = 102;
constexpr int kGravityWeightValueIndex = 43;

std::uint32_t ValueIDFromName(const char* bytes, std::size_t length);
std::uint32_t ValueIDFromName(const char* name);
// The library's internal value names, built once (thread-safe).
const ValueNameEntry* GetValueNameTable();
std::uint32_t GetValueNameID(int index);

// Position of the first entry with the ID, or -1 (also for a null constant).
std::int32_t FindValueIndex(const ValueArrayConstant* constant, std::uint32_t id);
// Slots per type of a constant (entries of other types get none).
void CountValueSlots(const ValueArrayConstant& constant, std::uint32_t counts[5]);
// True when every entry's slot lies inside the slots a ValueArray created from it has.
bool ValueSlotsAreConsistent(const ValueArrayConstant& constant);

ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);

void CopyValueArray(const ValueArray& source, ValueArray& destination);
void CopyValueArrayByID(const ValueArrayConstant* sourceConstant, const ValueArray& sourceValues,
                        const std::int32_t* sourceIndices, std::uint32_t count,
                        const ValueArrayConstant* destinationConstant, ValueArray& destinationValues,
                        float* destinationMask);
// Curve-driven parameters (isAdditional[i] set for parameter i; only floats are driven). Reset
// takes each from the defaults, so that it is rebuilt from them every evaluation.
void ResetCurveDrivenValues(ValueArray& values, const ValueArrayConstant* constant, const ValueArray* defaultValues,
                            const bool* isAdditional);
// dst = src·wi + dst·(1 − wi) with wi = perValueWeights[i] (1 when absent) · weight, for the
// float parameters the mask passes (absent: all).
void BlendCurveDrivenValues(const ValueArrayConstant* constant, ValueArray& destination, const ValueArray& source, float weight,
                            const float* perValueWeights, const bool* mask);
// dst += src · weight · perValueWeights[i] (1 when absent), same selection.
void AddCurveDrivenValues(const ValueArrayConstant* constant, ValueArray& destination, const ValueArray& source, float weight,
                          const float* perValueWeights, const bool* mask);
void BlendValueArrayFloats(const ValueArrayConstant* const* sourceConstants, const ValueArray* const* sourceValues,
                           const float* weights, std::uint32_t count, const ValueArrayConstant& destinationConstant,
                           const ValueArray& defaultValues, ValueArray& destinationValues, float* weightSums);
}
