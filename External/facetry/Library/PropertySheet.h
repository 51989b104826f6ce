#pragma once
// The values shader passes read when applied: floats, four-float vectors, float arrays
// (matrices), texture environments and compute-buffer handles, keyed by FastPropertyName.
// Materials, parsed shaders and the global sheet each hold one, shared by reference count.
#include <map>
#include <set>

#include "External/facetry/Library/FastPropertyName.h"
#include "External/facetry/Library/TexEnv.h"
#include "External/facetry/Library/ThreadSharedObject.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Memory/DynamicArray.h"

class Material;

class PropertySheet : public ThreadSharedObject
{
public:
    struct TexEnvEntry
    {
        TexEnv* texEnv = nullptr;    // owned by the sheet
        float* stVector = nullptr;   // "<name>_ST": scale x, y, offset x, y as programs see them
        float* texelVector = nullptr; // "<name>_TexelSize": texel size x, y, width, height
    };
    struct ArrayRange
    {
        int start = 0;
        int count = 0;
        int capacity = 0; // floats reserved at start; a growing array moves only beyond it
    };
    using Floats = std::map<FastPropertyName, float>;
    // Node-based, so stored vectors never move: texture environments point into it.
    using Vectors = std::map<FastPropertyName, Vector4f>;
    using Arrays = std::map<FastPropertyName, ArrayRange>;
    using TexEnvs = std::map<FastPropertyName, TexEnvEntry>;
    using Buffers = std::map<FastPropertyName, int>;

    PropertySheet() = default;
    PropertySheet(const PropertySheet& other);
    ~PropertySheet() override;
    PropertySheet& operator=(const PropertySheet&) = delete;

    void SetFloat(FastPropertyName name, float value) { m_Floats[name] = value; }
    // True when the name was new.
    bool SetVector(FastPropertyName name, const float value[4]);
    bool SetVector(FastPropertyName name, float x, float y, float z, float w);
    // An absent vector is inserted as zeros with that component set.
    void SetVectorComponent(FastPropertyName name, int index, float value);
    void SetArray(FastPropertyName name, int count, const float* values);
    // Null when absent.
    const float* GetArray(FastPropertyName name, int* count) const;
    void SetBuffer(FastPropertyName name, int handle) { m_Buffers[name] = handle; }
    // The stored handle, or a shared 0.
    const int* GetBuffer(FastPropertyName name) const;
    void AddColorName(FastPropertyName name) { m_ColorNames.insert(name); }
    bool IsColorProperty(FastPropertyName name) const { return m_ColorNames.count(name) != 0; }
    // Colour names do not count.
    bool HasProperty(FastPropertyName name) const;

    const float* GetFloat(FastPropertyName name) const;
    const float* GetVector(FastPropertyName name) const;

    // Texture properties.
    TexEnvEntry& GetOrCreateTexEnv(FastPropertyName name);
    // Links the "_ST" and "_TexelSize" companions: a built-in vector name points at the device's
    // slot, any other at this sheet's vector (inserted with its default when absent).
    void LinkTexEnvVectors(FastPropertyName name, TexEnvEntry& entry);
    void SetTexture(FastPropertyName name, Texture* texture);
    // For render surfaces that have no texture object.
    void SetTextureFromID(FastPropertyName name, TextureID id, int width, int height, float texelX, float texelY,
                          float uvScaleX, float uvScaleY);
    void SetTextureWithScaleOffset(FastPropertyName name, Texture* texture, float scaleX, float scaleY,
                                   float offsetX, float offsetY);
    void SetTextureOffset(FastPropertyName name, float x, float y);
    void SetTextureScale(FastPropertyName name, float x, float y);
    void SetTextureScaleOffsetComponent(FastPropertyName name, int index, float value);
    TexEnv* GetTexEnv(FastPropertyName name) const;
    const TexEnvEntry* GetTexEnvEntry(FastPropertyName name) const;

    // For every float and vector of from: (1 - t) * from + t * to (0 for what to lacks).
    void LerpProperties(const PropertySheet& from, const PropertySheet& to, float t);
    // An estimate in bytes.
    int GetMemoryUsage() const;
    // Drops the companion links that point into [begin, end) (a device's built-in values about
    // to go away); they are made again, into the next device, when the texture is next set.
    void ForgetLinksInto(const void* begin, const void* end);

    const Floats& GetFloatsMap() const { return m_Floats; }
    const Vectors& GetVectorsMap() const { return m_Vectors; }
    const Arrays& GetArraysMap() const { return m_Arrays; }
    const TexEnvs& GetTexEnvsMap() const { return m_TexEnvs; }
    const Buffers& GetBuffersMap() const { return m_Buffers; }
    const std::set<FastPropertyName>& GetColorNames() const { return m_ColorNames; }
    // Floats held for arrays, abandoned ones included.
    size_t GetArrayStorageSize() const { return m_ArrayData.size(); }

    Material* GetOwnerMaterial() const { return m_OwnerMaterial; }
    void SetOwnerMaterial(Material* material) { m_OwnerMaterial = material; }
    // Filled by the material code: marks a material whose texture's UV scale or mip bias changed.
    static void (*s_MaterialChangedHook)(Material* material);

private:
    float* LinkCompanion(FastPropertyName name, const char* suffix, const Vector4f& defaultValue);
    void WriteTexelVector(TexEnvEntry& entry, Texture* texture);
    void UpdateSTVector(TexEnvEntry& entry);
    void CheckDimension(FastPropertyName name, const TexEnv& texEnv, const Texture& texture) const;

    Floats m_Floats;
    Vectors m_Vectors;
    Arrays m_Arrays;
    DynamicArray<float> m_ArrayData;
    TexEnvs m_TexEnvs;
    std::set<FastPropertyName> m_ColorNames;
    Buffers m_Buffers;
    Material* m_OwnerMaterial = nullptr; // not owned
};
