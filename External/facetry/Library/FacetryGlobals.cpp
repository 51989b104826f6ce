/*
 * Resolves shader property names to values. For floats, vectors, matrices and textures, a built-in
 * name is looked up in the graphics device's parameters and another valid name in the given sheet,
 * then in the global sheet; what is not found ends at a constant or a default texture. The
 * optional location reports which of these answered. InitializeFacetryGlobals creates the global
 * sheet and default textures that the lookups share, and CleanupFacetryGlobals drops them. Callers
 * do not own the returned pointers.
 */
#include "External/facetry/Library/FacetryGlobals.h"

#include <climits>

#include "External/facetry/Library/FacetryParser.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
bool gFacetryGlobalsInitialized = false;
PropertySheet* gGlobalProperties = nullptr;
// Indexed by dimension from 0 up to and including kTexDimAny, hence the extra entry.
TexEnv* gDefaultTexEnvs[kTexDimAny + 1] = {};
int gGlobalMaximumLOD = INT_MAX;

// The fallbacks are static because the lookups return their addresses.
const float kZeroFloat = 0.0f;
const float kZeroVector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
const float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const int kZeroBuffer = 0;

void SetLocation(int* location, int value)
{
    if (location != nullptr)
        *location = value;
}

BuiltinShaderParamValues* BuiltinValues()
{
    // Null until a graphics device exists; lookups of built-in names then take their defaults.
    return IsGfxDeviceCreated() ? &GetGfxDevice().GetBuiltinParamValues() : nullptr;
}

bool IsUsable(const TexEnv* texEnv, int dimension)
{
    // A texture ID of 0 counts as no texture, and kTexDimAny accepts whatever dimension the
    // texture has.
    return texEnv != nullptr && texEnv->GetTextureID() != 0 &&
           (dimension == kTexDimAny || texEnv->GetCurrentDimension() == dimension);
}

TexEnv* BuiltinTexEnv(FastPropertyName id)
{
    BuiltinShaderParamValues* values = BuiltinValues();
    // The type test comes before the index is used, since a built-in name may also belong to a
    // vector or a matrix.
    return values != nullptr && id.IsBuiltinTexEnv() ? &values->GetWritableTexEnvParam(id.BuiltinIndex()) : nullptr;
}

// A sheet's array taken when it holds enough floats (always for more than a matrix).
const float* UsableArray(const PropertySheet* sheet, FastPropertyName id, int count, int* usableCount)
{
    if (sheet == nullptr)
        return nullptr;
    int stored = 0;
    const float* values = sheet->GetArray(id, &stored);
    // For count 16, a stored array of 12 is refused. For count 32, a stored array of 20 is taken
    // and usableCount becomes 20, so the caller must respect that number. On refusal usableCount
    // keeps its earlier value.
    if (values == nullptr || (count <= 16 && stored < count))
        return nullptr;
    if (usableCount != nullptr)
        *usableCount = std::min(stored, count);
    return values;
}
}

// Globals ------------------------------------------------------------------------------------

void InitializeFacetryGlobals()
{
    // A repeated call keeps the existing sheet and textures with their contents.
    if (gFacetryGlobalsInitialized)
        return;
    gFacetryGlobalsInitialized = true;
    gGlobalMaximumLOD = INT_MAX;
    gGlobalProperties = new PropertySheet();
    for (int dimension = 0; dimension <= kTexDimAny; ++dimension)
    {
        gDefaultTexEnvs[dimension] = new TexEnv();
        gDefaultTexEnvs[dimension]->SetCurrentDimension(dimension);
        gDefaultTexEnvs[dimension]->SetDeclaredDimension(dimension);
    }
}

void CleanupFacetryGlobals()
{
    if (gGlobalProperties != nullptr)
        gGlobalProperties->Release();
    gGlobalProperties = nullptr;
    // Iterating by reference resets the table entries themselves, so GetDefaultTexEnv returns null
    // after cleanup instead of a dangling pointer.
    for (TexEnv*& texEnv : gDefaultTexEnvs)
    {
        delete texEnv;
        texEnv = nullptr;
    }
    CleanupFastPropertyNames();
    CleanupShaderTags();
    ClearCurrentShaderName();
    CleanupShaderKeywords();
    // Lets InitializeFacetryGlobals build everything again.
    gFacetryGlobalsInitialized = false;
}

PropertySheet* GetGlobalProperties()
{
    return gGlobalProperties;
}

TexEnv* GetDefaultTexEnv(int dimension)
{
    return dimension >= 0 && dimension <= kTexDimAny ? gDefaultTexEnvs[dimension] : nullptr;
}

int GetGlobalMaximumLOD()
{
    return gGlobalMaximumLOD;
}

void SetGlobalMaximumLOD(int lod)
{
    gGlobalMaximumLOD = lod;
}

// Lookup -------------------------------------------------------------------------------------

namespace
{
// Floats and vectors differ only in the sheet's map; a built-in float is its vector's x.
const float* FindFloatOrVector(const PropertySheet* sheet, FastPropertyName id, int* location,
                               const float* (PropertySheet::*get)(FastPropertyName) const, const float* fallback)
{
    // kPropertyNone tells an invalid name apart from a valid one that is set nowhere, which
    // reports kPropertyDefault.
    if (!id.IsValid())
    {
        SetLocation(location, kPropertyNone);
        return fallback;
    }
    // A built-in name is settled here with or without a device; the sheets are not asked for it.
    // The remainder keeps an index past the end of the vector table inside it.
    if (id.IsBuiltin())
    {
        BuiltinShaderParamValues* values = BuiltinValues();
        SetLocation(location, values != nullptr ? kPropertyBuiltin : kPropertyDefault);
        return values != nullptr ? values->GetVectorParam(id.BuiltinIndex() % kShaderVecCount).GetPtr() : fallback;
    }
    // get is PropertySheet::GetFloat or GetVector; a null result means the sheet has no such value
    // and the search goes on.
    if (const float* value = sheet != nullptr ? (sheet->*get)(id) : nullptr)
    {
        SetLocation(location, kPropertyInSheet);
        return value;
    }
    if (const float* value = gGlobalProperties != nullptr ? (gGlobalProperties->*get)(id) : nullptr)
    {
        SetLocation(location, kPropertyInGlobalSheet);
        return value;
    }
    SetLocation(location, kPropertyDefault);
    return fallback;
}
}

// Only one float may be read through the result, as the fallback is a single zero;
// FindVectorProperty's fallback has four.
const float* FindFloatProperty(const PropertySheet* sheet, FastPropertyName id, int* location)
{
    return FindFloatOrVector(sheet, id, location, &PropertySheet::GetFloat, &kZeroFloat);
}

const float* FindVectorProperty(const PropertySheet* sheet, FastPropertyName id, int* location)
{
    return FindFloatOrVector(sheet, id, location, &PropertySheet::GetVector, kZeroVector);
}

const float* FindMatrixProperty(const PropertySheet* sheet, FastPropertyName id, int count, int* usableCount,
                                int* location)
{
    // The identity and built-in matrices hold 16 floats, so the usable count starts at no more
    // than that. A request for 32 reports 16 unless a sheet's array answers and sets its own
    // count.
    const int clamped = std::min(count, 16);
    if (usableCount != nullptr)
        *usableCount = clamped;
    if (!id.IsValid())
    {
        SetLocation(location, kPropertyNone);
        return kIdentityMatrix;
    }
    if (id.IsBuiltin())
    {
        BuiltinShaderParamValues* values = BuiltinValues();
        SetLocation(location, values != nullptr ? kPropertyBuiltin : kPropertyDefault);
        return values != nullptr ? values->GetMatrixParam(id.BuiltinIndex() % kShaderMatCount).GetPtr()
                                 : kIdentityMatrix;
    }
    if (const float* values = UsableArray(sheet, id, count, usableCount))
    {
        SetLocation(location, kPropertyInSheet);
        return values;
    }
    // Also reached when the sheet has the array but it is too short.
    if (const float* values = UsableArray(gGlobalProperties, id, count, usableCount))
    {
        SetLocation(location, kPropertyInGlobalSheet);
        return values;
    }
    SetLocation(location, kPropertyDefault);
    return kIdentityMatrix;
}

const int* FindBufferProperty(const PropertySheet* sheet, FastPropertyName id, int* location)
{
    if (!id.IsValid())
    {
        SetLocation(location, kPropertyNone);
        return &kZeroBuffer;
    }
    // Zero means no buffer is set. GetBuffer's result is read without a null test, so it has to
    // point at an int even for a name the sheet lacks.
    if (sheet != nullptr && *sheet->GetBuffer(id) != 0)
    {
        SetLocation(location, kPropertyInSheet);
        return sheet->GetBuffer(id);
    }
    if (gGlobalProperties != nullptr && *gGlobalProperties->GetBuffer(id) != 0)
    {
        SetLocation(location, kPropertyInGlobalSheet);
        return gGlobalProperties->GetBuffer(id);
    }
    SetLocation(location, kPropertyDefault);
    return &kZeroBuffer;
}

TexEnv* FindTexEnvProperty(const PropertySheet* sheet, FastPropertyName id, int dimension, int* location)
{
    // A built-in texture that is missing or of another dimension goes straight to the default,
    // without a look at the sheets.
    if (id.IsBuiltin())
    {
        TexEnv* builtin = BuiltinTexEnv(id);
        if (IsUsable(builtin, dimension))
        {
            SetLocation(location, kPropertyBuiltin);
            return builtin;
        }
    }
    else if (id.IsValid())
    {
        TexEnv* own = sheet != nullptr ? sheet->GetTexEnv(id) : nullptr;
        if (IsUsable(own, dimension))
        {
            SetLocation(location, kPropertyInSheet);
            return own;
        }
        // An entry in the sheet without a usable texture may name a default texture. That name is
        // tried before the global sheet's entry for id itself, and is looked up among the
        // built-ins or in the global sheet according to its kind.
        if (own != nullptr && own->GetDefaultTextureName().IsValid())
        {
            const FastPropertyName fallback = own->GetDefaultTextureName();
            const bool inGlobal = !fallback.IsBuiltin();
            TexEnv* found = inGlobal ? (gGlobalProperties != nullptr ? gGlobalProperties->GetTexEnv(fallback) : nullptr)
                                     : BuiltinTexEnv(fallback);
            if (IsUsable(found, dimension))
            {
                SetLocation(location, inGlobal ? kPropertyInGlobalSheet : kPropertyBuiltin);
                return found;
            }
        }
        TexEnv* global = gGlobalProperties != nullptr ? gGlobalProperties->GetTexEnv(id) : nullptr;
        if (IsUsable(global, dimension))
        {
            SetLocation(location, kPropertyInGlobalSheet);
            return global;
        }
    }
    SetLocation(location, kPropertyDefault);
    // A dimension outside the table gets the 2D default. The result is null only while the default
    // textures do not exist.
    return GetDefaultTexEnv(dimension >= 0 && dimension <= kTexDimAny ? dimension : kTexDim2D);
}

void GetTexEnvPropertyInfo(const PropertySheet* sheet, FastPropertyName id, int* dimension, int* texGen)
{
    const TexEnv* texEnv = nullptr;
    if (id.IsBuiltin())
        texEnv = BuiltinTexEnv(id);
    else if (id.IsValid())
    {
        texEnv = sheet != nullptr ? sheet->GetTexEnv(id) : nullptr;
        // The global sheet is asked only when the sheet has no entry at all. Unlike in
        // FindTexEnvProperty, an entry without a texture still counts and reports its dimension;
        // with no entry anywhere both outputs are -1.
        if (texEnv == nullptr && gGlobalProperties != nullptr)
            texEnv = gGlobalProperties->GetTexEnv(id);
    }
    *dimension = texEnv != nullptr ? texEnv->GetCurrentDimension() : -1;
    *texGen = texEnv != nullptr ? texEnv->GetTexGen() : -1;
}

const float* ResolveMatrixValue(const float* matrix, FastPropertyName propertyId, const PropertySheet* sheet)
{
    if (!propertyId.IsValid())
        return matrix;
    // A valid name replaces the given matrix altogether: if it is set nowhere, or with fewer than
    // 16 floats, the result is the identity and not matrix.
    return FindMatrixProperty(sheet, propertyId, 16, nullptr);
}
