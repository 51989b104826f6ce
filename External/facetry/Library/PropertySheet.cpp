/*
 * Stores a material's named values in one map per kind and keeps texture environments in step with
 * the vectors that shaders read beside them. Each texture property has two companion vectors, one
 * for scale and offset and one for texel size, and its entry holds raw pointers to them. The
 * texture setters first find or create the entry, then change the environment, then write the
 * result through those pointers. A companion with a built-in name lives in the device's values
 * instead of this sheet, so a link can be null and is tested before each write.
 */
#include "External/facetry/Library/PropertySheet.h"

#include <algorithm>
#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

void (*PropertySheet::s_MaterialChangedHook)(Material* material) = nullptr;

namespace
{
const Vector4f kDefaultST(1.0f, 1.0f, 0.0f, 0.0f);
const Vector4f kDefaultTexelSize(1.0f, 1.0f, 1.0f, 1.0f);
// Has static storage so that GetBuffer can return its address for an unknown name; callers get a
// pointer to 0 and not null.
const int kNoBuffer = 0;
}

PropertySheet::PropertySheet(const PropertySheet& other)
    : ThreadSharedObject(other),
      m_Floats(other.m_Floats),
      m_Vectors(other.m_Vectors),
      m_Arrays(other.m_Arrays),
      m_ArrayData(other.m_ArrayData),
      m_ColorNames(other.m_ColorNames),
      m_Buffers(other.m_Buffers)
{
    // Environments cannot be shared, because each sheet deletes its own, and the source's links
    // point into the source's storage. Each entry is therefore built anew and linked here.
    for (const auto& [name, source] : other.m_TexEnvs)
    {
        TexEnvEntry entry;
        entry.texEnv = new TexEnv(*source.texEnv);
        entry.texEnv->SetOwner(this);
        // The vector map was copied above, so linking normally finds the companion already present
        // and keeps its value.
        LinkTexEnvVectors(name, entry);
        if (source.stVector != nullptr && entry.stVector != nullptr)
            std::copy(source.stVector, source.stVector + 4, entry.stVector);
        if (source.texelVector != nullptr && entry.texelVector != nullptr)
            std::copy(source.texelVector, source.texelVector + 4, entry.texelVector);
        // Points the copied environment at this sheet's vector, so that it does not depend on the
        // sheet it was copied from.
        entry.texEnv->SetSTVector(entry.stVector);
        m_TexEnvs.emplace(name, entry);
    }
}

PropertySheet::~PropertySheet()
{
    for (auto& [name, entry] : m_TexEnvs)
        delete entry.texEnv;
}

// True when the name was new. An existing vector is overwritten in place, so a texture entry
// linked to it reads the new value.
bool PropertySheet::SetVector(FastPropertyName name, const float value[4])
{
    auto [it, inserted] = m_Vectors.insert_or_assign(name, Vector4f(value));
    return inserted;
}

bool PropertySheet::SetVector(FastPropertyName name, float x, float y, float z, float w)
{
    const float value[4] = {x, y, z, w};
    return SetVector(name, value);
}

// Creates the vector when the name is new; an index outside 0 to 3 is ignored.
void PropertySheet::SetVectorComponent(FastPropertyName name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    m_Vectors[name][index] = value;
}

// Arrays of all names share one float vector, and each name holds a start, a count and a capacity.
// Four floats set to two and then to three stay at the same start, because the capacity is still
// 4. Growing to six appends six new floats and leaves the old four unused.
void PropertySheet::SetArray(FastPropertyName name, int count, const float* values)
{
    if (count < 0 || (count > 0 && values == nullptr))
        return;
    auto found = m_Arrays.find(name);
    if (found == m_Arrays.end() || found->second.capacity < count)
    {
        // A new array, or one grown beyond the room it ever had, goes to the end; a later
        // shrink and regrowth stay in place, so alternating sizes do not grow the storage.
        const int start = static_cast<int>(m_ArrayData.size());
        m_ArrayData.resize(m_ArrayData.size() + size_t(count));
        if (m_ArrayData.size() != size_t(start) + size_t(count))
            return; // refused memory, already reported
        // Written only after the storage has grown, so a refused resize leaves an existing range
        // as it was.
        ArrayRange& range = m_Arrays[name];
        range.start = start;
        range.capacity = count;
        found = m_Arrays.find(name);
    }
    found->second.count = count;
    std::copy(values, values + count, m_ArrayData.data() + found->second.start);
}

const float* PropertySheet::GetArray(FastPropertyName name, int* count) const
{
    auto found = m_Arrays.find(name);
    if (found == m_Arrays.end())
        return nullptr;
    if (count != nullptr)
        *count = found->second.count;
    // Built from the start offset on each call, because growing the storage can move it. The
    // pointer should not be kept across a SetArray.
    return m_ArrayData.data() + found->second.start;
}

const int* PropertySheet::GetBuffer(FastPropertyName name) const
{
    auto found = m_Buffers.find(name);
    return found != m_Buffers.end() ? &found->second : &kNoBuffer;
}

bool PropertySheet::HasProperty(FastPropertyName name) const
{
    return m_Floats.count(name) || m_Vectors.count(name) || m_Arrays.count(name) || m_TexEnvs.count(name) ||
           m_Buffers.count(name);
}

const float* PropertySheet::GetFloat(FastPropertyName name) const
{
    auto found = m_Floats.find(name);
    return found != m_Floats.end() ? &found->second : nullptr;
}

const float* PropertySheet::GetVector(FastPropertyName name) const
{
    auto found = m_Vectors.find(name);
    return found != m_Vectors.end() ? found->second.GetPtr() : nullptr;
}

// Texture properties --------------------------------------------------------------------------

PropertySheet::TexEnvEntry& PropertySheet::GetOrCreateTexEnv(FastPropertyName name)
{
    auto found = m_TexEnvs.find(name);
    if (found != m_TexEnvs.end())
        return found->second;
    TexEnvEntry entry;
    entry.texEnv = new TexEnv();
    entry.texEnv->SetOwner(this);
    LinkTexEnvVectors(name, entry);
    // The entry is stored only after linking, so it goes into the map with its pointers already
    // set where a target exists.
    return m_TexEnvs.emplace(name, entry).first->second;
}

// Finds or creates the vector named after the texture: "_MainTex" with "_ST" gives "_MainTex_ST".
// The returned pointer is kept in the entry and written through later.
float* PropertySheet::LinkCompanion(FastPropertyName name, const char* suffix, const Vector4f& defaultValue)
{
    const std::string companion = std::string(name.GetName()) + suffix;
    int builtin = 0;
    // A built-in companion is a single device value that all sheets write to. Without a device
    // there is nothing to point at, and the null result lets a later call try again.
    if (GetBuiltinVectorParamIndex(companion.c_str(), builtin))
        return IsGfxDeviceCreated() ? GetGfxDevice().GetBuiltinParamValues().GetWritableVectorParam(builtin).GetPtr()
                                    : nullptr;
    // An existing vector keeps its value, so one set before its texture is not reset to the
    // default by linking.
    auto [it, inserted] = m_Vectors.try_emplace(FastPropertyName(companion.c_str()), defaultValue);
    return it->second.GetPtr();
}

// Fills only the links that are null. This makes it cheap to call on every texture assignment, and
// it restores links that ForgetLinksInto dropped or that had no device at first.
void PropertySheet::LinkTexEnvVectors(FastPropertyName name, TexEnvEntry& entry)
{
    if (entry.stVector == nullptr)
        entry.stVector = LinkCompanion(name, "_ST", kDefaultST);
    if (entry.texelVector == nullptr)
        entry.texelVector = LinkCompanion(name, "_TexelSize", kDefaultTexelSize);
}

// Drops links into the memory from begin up to, but not including, end, so that nothing is written
// there once it goes away. The environment holds the same scale and offset pointer and must lose
// it too. Scale and offset themselves stay in the environment and are written out again after the
// next link.
void PropertySheet::ForgetLinksInto(const void* begin, const void* end)
{
    auto inside = [begin, end](const float* vector) {
        return vector != nullptr && static_cast<const void*>(vector) >= begin && static_cast<const void*>(vector) < end;
    };
    for (auto& [name, entry] : m_TexEnvs)
    {
        if (inside(entry.stVector))
        {
            entry.stVector = nullptr;
            if (entry.texEnv != nullptr)
                entry.texEnv->SetSTVector(nullptr);
        }
        if (inside(entry.texelVector))
            entry.texelVector = nullptr;
    }
}

void PropertySheet::WriteTexelVector(TexEnvEntry& entry, Texture* texture)
{
    if (entry.texelVector == nullptr)
        return;
    // x and y take the texel size, z and w the GL width and height: a GL size of 256 by 128 gives
    // z = 256 and w = 128. No texture gives four ones, so shaders never read the size of a texture
    // that was removed.
    const Vector4f texel = texture != nullptr ? Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                                         float(texture->GetGLWidth()), float(texture->GetGLHeight()))
                                              : kDefaultTexelSize;
    std::copy(texel.GetPtr(), texel.GetPtr() + 4, entry.texelVector);
}

// Rebuilds the whole vector from the environment. The scale is multiplied by the texture's own UV
// scale, so a scale of 2 with a UV scale of 0.5 is stored as 1; the offset is stored as it is.
void PropertySheet::UpdateSTVector(TexEnvEntry& entry)
{
    if (entry.stVector == nullptr)
        return;
    const TexEnv& texEnv = *entry.texEnv;
    entry.stVector[0] = texEnv.GetScaleX() * texEnv.GetUVScaleX();
    entry.stVector[1] = texEnv.GetScaleY() * texEnv.GetUVScaleY();
    entry.stVector[2] = texEnv.GetOffsetX();
    entry.stVector[3] = texEnv.GetOffsetY();
}

// Only reports. The setters call it after the texture has been assigned, so a mismatched texture
// stays bound.
void PropertySheet::CheckDimension(FastPropertyName name, const TexEnv& texEnv, const Texture& texture) const
{
    const int declared = texEnv.GetDeclaredDimension();
    const int dimension = texture.GetDimension();
    if (declared != kTexDimAny && declared != dimension)
        ErrorString(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                 GetTextureDimensionName(dimension), GetTextureDimensionName(declared),
                                 name.GetName()));
}

void PropertySheet::SetTexture(FastPropertyName name, Texture* texture)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(name);
    // An entry that already existed may have lost its links or never had them, so they are tried
    // again before the pointer is handed to the environment.
    LinkTexEnvVectors(name, entry);
    if (texture != nullptr)
    {
        entry.texEnv->SetTexture(texture->GetUnscaledTextureID(), texture->GetDimension(), texture, entry.stVector);
        WriteTexelVector(entry, texture);
        CheckDimension(name, *entry.texEnv, *texture);
    }
    else
    {
        entry.texEnv->SetTexture(0, kTexDimNone, nullptr, entry.stVector);
        WriteTexelVector(entry, nullptr);
    }
    UpdateSTVector(entry);
}

// For a texture known only by its device id. There is no Texture object to ask, so the caller
// supplies sizes and UV scale, the dimension is taken as 2D, and no dimension check is made.
void PropertySheet::SetTextureFromID(FastPropertyName name, TextureID id, int width, int height, float texelX,
                                     float texelY, float uvScaleX, float uvScaleY)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(name);
    LinkTexEnvVectors(name, entry);
    if (id != 0)
    {
        entry.texEnv->SetTexture(id, kTexDim2D, nullptr, entry.stVector);
        // Must come before UpdateSTVector below, which multiplies the scale by these values.
        entry.texEnv->SetUVScale(uvScaleX, uvScaleY);
        if (entry.texelVector != nullptr)
        {
            const float texel[4] = {texelX, texelY, float(width), float(height)};
            std::copy(texel, texel + 4, entry.texelVector);
        }
    }
    else
    {
        entry.texEnv->SetTexture(0, kTexDimNone, nullptr, entry.stVector);
        WriteTexelVector(entry, nullptr);
    }
    // Runs in both branches, so the vector matches the environment after a texture is removed as
    // well.
    UpdateSTVector(entry);
}

void PropertySheet::SetTextureWithScaleOffset(FastPropertyName name, Texture* texture, float scaleX, float scaleY,
                                              float offsetX, float offsetY)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(name);
    LinkTexEnvVectors(name, entry);
    if (texture != nullptr)
        entry.texEnv->SetTexture(texture->GetUnscaledTextureID(), texture->GetDimension(), texture, entry.stVector);
    else
        entry.texEnv->SetTexture(0, kTexDimNone, nullptr, entry.stVector);
    // Offset and scale go into the environment first, because UpdateSTVector reads them back from
    // there.
    entry.texEnv->SetOffset(offsetX, offsetY);
    entry.texEnv->SetScale(scaleX, scaleY);
    UpdateSTVector(entry);
    WriteTexelVector(entry, texture);
    if (texture != nullptr)
        CheckDimension(name, *entry.texEnv, *texture);
}

void PropertySheet::SetTextureOffset(FastPropertyName name, float x, float y)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(name);
    entry.texEnv->SetOffset(x, y);
    // With no linked vector the offset is still kept in the environment, and the next texture
    // assignment that finds a link writes it out.
    if (entry.stVector != nullptr)
    {
        entry.stVector[2] = x;
        entry.stVector[3] = y;
    }
}

void PropertySheet::SetTextureScale(FastPropertyName name, float x, float y)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(name);
    entry.texEnv->SetScale(x, y);
    if (entry.stVector != nullptr)
    {
        // The environment keeps the plain scale while the vector gets the product, so a later
        // change of UV scale can start again from the unscaled value.
        entry.stVector[0] = x * entry.texEnv->GetUVScaleX();
        entry.stVector[1] = y * entry.texEnv->GetUVScaleY();
    }
}

// Index 0 and 1 are the scale in x and y, 2 and 3 the offset. Only the scale is multiplied by the
// UV scale, which is why the vector is written in three cases below.
void PropertySheet::SetTextureScaleOffsetComponent(FastPropertyName name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    TexEnvEntry& entry = GetOrCreateTexEnv(name);
    entry.texEnv->SetScaleOffsetComponent(index, value);
    if (entry.stVector == nullptr)
        return;
    if (index == 0)
        entry.stVector[0] = value * entry.texEnv->GetUVScaleX();
    else if (index == 1)
        entry.stVector[1] = value * entry.texEnv->GetUVScaleY();
    else
        entry.stVector[index] = value;
}

// Does not create an entry, unlike the setters: null means the sheet has no such texture property.
TexEnv* PropertySheet::GetTexEnv(FastPropertyName name) const
{
    auto found = m_TexEnvs.find(name);
    return found != m_TexEnvs.end() ? found->second.texEnv : nullptr;
}

const PropertySheet::TexEnvEntry* PropertySheet::GetTexEnvEntry(FastPropertyName name) const
{
    auto found = m_TexEnvs.find(name);
    return found != m_TexEnvs.end() ? &found->second : nullptr;
}

// Whole-sheet operations ----------------------------------------------------------------------

void PropertySheet::LerpProperties(const PropertySheet& from, const PropertySheet& to, float t)
{
    // Only names in from are blended. A name missing in to counts as 0, so 4 at t = 0.25 becomes
    // 0.75 * 4 = 3. Names found only in to are not written, and textures, arrays and buffers are
    // left alone.
    for (const auto& [name, value] : from.m_Floats)
    {
        const float* target = to.GetFloat(name);
        m_Floats[name] = (1.0f - t) * value + t * (target != nullptr ? *target : 0.0f);
    }
    for (const auto& [name, value] : from.m_Vectors)
    {
        const float* target = to.GetVector(name);
        Vector4f& result = m_Vectors[name];
        // Blends each component on its own with the same weights, and t is not limited to 0 to 1,
        // so values outside that range extrapolate.
        for (int i = 0; i < 4; ++i)
            result[i] = (1.0f - t) * value[i] + t * (target != nullptr ? target[i] : 0.0f);
    }
}

int PropertySheet::GetMemoryUsage() const
{
    return int(sizeof(PropertySheet)) + int(m_ArrayData.size()) + 20 * int(m_Vectors.size()) +
           12 * int(m_Arrays.size()) + 16 * int(m_TexEnvs.size()) +
           8 * int(m_Floats.size() + m_ColorNames.size() + m_Buffers.size());
}
