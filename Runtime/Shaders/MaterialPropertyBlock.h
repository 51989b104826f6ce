#pragma once
// A small list of shader property values that overrides a material's values for the draws of
// one renderer without touching the material. The graphics device binds each entry to the
// program uniform of the same name at the next draw. No lookup by name: a name added twice
// gives two entries and the later one wins when applied.
#include <atomic>
#include <cstdint>

#include "External/facetry/Library/FastPropertyName.h"
#include "Runtime/Memory/DynamicArray.h"

class MaterialPropertyBlock
{
public:
    struct PropertyHeader
    {
        FastPropertyName name;
        uint8_t rows;
        uint8_t cols;
        uint32_t arraySize;
        uint32_t offset; // index of the first value, in floats
    };

    MaterialPropertyBlock() = default;
    MaterialPropertyBlock(const MaterialPropertyBlock& other)
        : m_Properties(other.m_Properties), m_Values(other.m_Values)
    {
    }
    MaterialPropertyBlock& operator=(const MaterialPropertyBlock& other);

    // Appends rows x cols x arraySize floats, row after row.
    void AddProperty(FastPropertyName name, const float* values, int rows, int cols, int arraySize);
    void AddPropertyFloat(FastPropertyName name, float value) { AddProperty(name, &value, 1, 1, 1); }
    // Colours too, as four floats without colour-space conversion.
    void AddPropertyVector(FastPropertyName name, const float values[4]) { AddProperty(name, values, 1, 4, 1); }
    void AddPropertyMatrix(FastPropertyName name, const float values[16]) { AddProperty(name, values, 4, 4, 1); }
    // Both counts to 0, capacities kept.
    void Clear();

    const DynamicArray<PropertyHeader>& GetProperties() const { return m_Properties; }
    const DynamicArray<float>& GetValues() const { return m_Values; }
    const float* GetValue(const PropertyHeader& header) const { return m_Values.data() + header.offset; }
    bool IsEmpty() const { return m_Properties.empty(); }

    // The reference count starts at 1; the release that brings it to 0 deletes the block.
    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }
    void Release();

private:
    DynamicArray<PropertyHeader> m_Properties{kMemDynamicArray};
    DynamicArray<float> m_Values{kMemDynamicArray};
    std::atomic<int32_t> m_RefCount{1};
};
