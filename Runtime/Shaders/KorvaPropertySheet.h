#pragma once
// A material's saved property values, as files store them and scripts change them: texture
// environments, floats and colours (other vectors too) by property name. Colours are kept in
// gamma space as given; the built sheet gets linear values in linear colour space.
#include <map>

#include "External/facetry/Library/PropertySheet.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/FastPropertyNameSerialize.h"

struct KorvaTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};

    DECLARE_SERIALIZE(KorvaTexEnv)
};

class KorvaPropertySheet
{
public:
    using TexEnvMap = std::map<FastPropertyName, KorvaTexEnv>;
    using FloatMap = std::map<FastPropertyName, float>;
    using ColorMap = std::map<FastPropertyName, ColorRGBAf>;

    // Adds every declared property missing here with its default (texture environments with
    // the default matrix's scale and translation and no texture); companion vectors of texture
    // properties are not colours and are skipped. Existing entries stay.
    void AddNewShaderProperties(const PropertySheet& defaults);
    // Adds every entry of other whose name is missing here.
    void AddNewSavedProperties(const KorvaPropertySheet& other);
    // Writes the saved values of the properties the sheet declares into it; entries the sheet
    // lacks are left out, colours converted to linear in linear colour space.
    void AssignDefinedPropertiesTo(PropertySheet& sheet) const;
    // The saved environment of the name, inserted with defaults when absent.
    KorvaTexEnv& GetOrAddTexEnv(FastPropertyName name);

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;

    DECLARE_SERIALIZE(KorvaPropertySheet)
};

// Gamma to linear on r, g and b when the colour space is linear; alpha unchanged.
ColorRGBAf GammaToActiveColorSpace(const ColorRGBAf& color);
// The way back, for reading colours out of a built sheet.
ColorRGBAf ActiveColorSpaceToGamma(const ColorRGBAf& color);

template <class TransferFunction>
void KorvaTexEnv::Transfer(TransferFunction& transfer)
{
    // Vector-like values carry this flag in the type tree.
    const UInt32 kVectorFlag = 0x200000;
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Scale, "m_Scale", kVectorFlag);
    transfer.Transfer(m_Offset, "m_Offset", kVectorFlag);
}

template <class TransferFunction>
void KorvaPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_TexEnvs, "m_TexEnvs");
    transfer.Transfer(m_Floats, "m_Floats");
    transfer.Transfer(m_Colors, "m_Colors");
}
