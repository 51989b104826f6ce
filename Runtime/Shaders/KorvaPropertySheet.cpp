/*
 * Moves property values between a shader's defaults, a material's saved maps and a built sheet.
 * The two add methods only fill gaps, so values already saved win over defaults.
 * AssignDefinedPropertiesTo goes the other way, and there the names declared by the sheet decide
 * what is copied. Colours are converted on that path alone, which leaves the saved maps in gamma
 * space.
 */
#include "Runtime/Shaders/KorvaPropertySheet.h"

#include <vector>

#include "Runtime/Math/ColorSpace.h"

void KorvaPropertySheet::AddNewShaderProperties(const PropertySheet& defaults)
{
    for (const auto& [name, value] : defaults.GetFloatsMap())
        m_Floats.emplace(name, value);

    const PropertySheet::TexEnvs& texEnvs = defaults.GetTexEnvsMap();
    for (const auto& [name, value] : defaults.GetVectorsMap())
    {
        // Companions are recognised by address, not by name: a texture entry points at the very
        // vector that the map stores.
        bool isCompanion = false;
        for (const auto& [texName, entry] : texEnvs)
        {
            if (entry.stVector == value.GetPtr() || entry.texelVector == value.GetPtr())
            {
                isCompanion = true;
                break;
            }
        }
        if (!isCompanion)
            m_Colors.emplace(name, ColorRGBAf(value.x, value.y, value.z, value.w));
    }

    for (const auto& [name, entry] : texEnvs)
    {
        // Tested before GetOrAddTexEnv, which would return the existing entry and let the defaults
        // below overwrite its scale and offset.
        if (m_TexEnvs.count(name) != 0)
            continue;
        KorvaTexEnv& saved = GetOrAddTexEnv(name);
        if (entry.texEnv != nullptr)
        {
            // Column-major: the x and y scale, then the x and y translation.
            const float* matrix = entry.texEnv->GetMatrix();
            // For scale (2, 3) and offset (0.5, 0.25), elements 0, 5, 12 and 13 hold 2, 3, 0.5 and
            // 0.25.
            saved.m_Scale = Vector2f(matrix[0], matrix[5]);
            saved.m_Offset = Vector2f(matrix[12], matrix[13]);
        }
    }
}

void KorvaPropertySheet::AddNewSavedProperties(const KorvaPropertySheet& other)
{
    m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
    m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
    m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
}

void KorvaPropertySheet::AssignDefinedPropertiesTo(PropertySheet& sheet) const
{
    for (const auto& [name, value] : sheet.GetFloatsMap())
    {
        auto saved = m_Floats.find(name);
        if (saved != m_Floats.end())
            sheet.SetFloat(name, saved->second);
    }

    // Setting a declared value inserts nothing, but the names are taken first all the same.
    std::vector<FastPropertyName> names;
    for (const auto& entry : sheet.GetVectorsMap())
        names.push_back(entry.first);
    for (FastPropertyName name : names)
    {
        auto saved = m_Colors.find(name);
        if (saved == m_Colors.end())
            continue;
        // Other vectors share m_Colors with real colours and must pass through as stored, so the
        // sheet is asked which kind the name is.
        const ColorRGBAf color = sheet.IsColorProperty(name) ? GammaToActiveColorSpace(saved->second) : saved->second;
        sheet.SetVector(name, color.r, color.g, color.b, color.a);
    }

    names.clear();
    for (const auto& entry : sheet.GetTexEnvsMap())
        names.push_back(entry.first);
    for (FastPropertyName name : names)
    {
        auto saved = m_TexEnvs.find(name);
        if (saved == m_TexEnvs.end())
            continue;
        const KorvaTexEnv& texEnv = saved->second;
        sheet.SetTextureWithScaleOffset(name, texEnv.m_Texture.Get(), texEnv.m_Scale.x, texEnv.m_Scale.y,
                                        texEnv.m_Offset.x, texEnv.m_Offset.y);
    }
}

KorvaTexEnv& KorvaPropertySheet::GetOrAddTexEnv(FastPropertyName name)
{
    return m_TexEnvs[name];
}

ColorRGBAf GammaToActiveColorSpace(const ColorRGBAf& color)
{
    // Outside linear colour space the value comes back untouched, so callers need not test the
    // colour space first.
    if (GetActiveColorSpace() != kLinearColorSpace)
        return color;
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

ColorRGBAf ActiveColorSpaceToGamma(const ColorRGBAf& color)
{
    if (GetActiveColorSpace() != kLinearColorSpace)
        return color;
    return ColorRGBAf(LinearToGammaSpace(color.r), LinearToGammaSpace(color.g), LinearToGammaSpace(color.b), color.a);
}
