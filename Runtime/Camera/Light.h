/*
 * Separates a light's serialized settings from the values cached for rendering. Transfer and the
 * setters write the settings, while Precalc, UpdateTransform and GetVertexLight rebuild the cached
 * part, which is never stored. The getters therefore return whatever the last rebuild left, and
 * new code that writes a setting has to trigger the matching rebuild itself.
 */
#pragma once
// The component that lights the scene: its stored settings, the values derived from them and
// its transform, its registration with the light manager, and how it loads itself into the
// device (fixed-function light slots, per-pixel built-in parameters and keywords).
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Camera/BitField.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

// Light types: kLightSpot, kLightDirectional and kLightPoint are the device's (GfxDeviceTypes.h).
constexpr int kLightArea = 3;

// The mode moves a light between score bands: light selection adds 1000 for important and
// subtracts 1000 for not important. A light marked not important also can't become the main light.
enum LightRenderMode
{
    kLightRenderModeAuto = 0,
    kLightRenderModeImportant = 1,
    kLightRenderModeNotImportant = 2,
};

// Takes effect only while m_ActuallyLightmapped is set. Culling treats a light that isn't in the
// lightmaps as mode 0, whatever is stored here.
enum LightmappingMode
{
    kLightmappingRealtimeOnly = 0,
    kLightmappingAuto = 1,
    kLightmappingBakedOnly = 2,
};

// The values go straight into ShaderKeywordSet::Enable, so they serve as keyword indices and can't
// be renumbered on their own.
enum LightKeywordKind
{
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
};

// Light::CheckConsistency keeps the bias in 0..10, the softness in 1..8 and the softness fade in
// 0.1..5. A nonzero type also multiplies a directional light's score by 16 when lights are ranked.
struct ShadowSettings
{
    int m_Type = 0;          // 0 none, 1 hard, 2 soft
    int m_Resolution = -1;   // -1: the quality level's
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    // Holds for as long as the struct has no object references; adding a PPtr member means
    // changing it.
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type", 2048);
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_Softness, "m_Softness");
        transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
    }
};

// 1 / (1 + 25 x) faded to 0 between x = 0.64 and 1, for x the squared distance over the squared range.
float LightAttenuateNormalized(float distanceSquaredOverRangeSquared);

class Light : public Behaviour
{
    REGISTER_DERIVED_CLASS(Light, Behaviour, 108)
    DECLARE_OBJECT_SERIALIZE()

public:
    Light(MemLabelId label, ObjectCreationMode mode);
    ~Light() override;
    static void InitializeClass();

    void ResetToDefaults() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int awakeMode) override;
    void JoinManager() override;
    void LeaveManager() override;
    void TransformChanged();

    int GetType() const { return m_Type; }
    void SetType(int type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity);
    float GetRange() const { return m_Range; }
    void SetRange(float range);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle);
    float GetCookieSize() const { return m_CookieSize; }
    const ShadowSettings& GetShadowSettings() const { return m_Shadows; }
    int GetShadows() const { return m_Shadows.m_Type; }
    void SetShadows(int type);
    void SetShadowStrength(float value) { m_Shadows.m_Strength = value; }
    void SetShadowBias(float value) { m_Shadows.m_Bias = value; }
    void SetShadowSoftness(float value) { m_Shadows.m_Softness = value; }
    void SetShadowSoftnessFade(float value) { m_Shadows.m_SoftnessFade = value; }
    int GetCookieID() const { return m_Cookie.GetInstanceID(); }
    // Tests the reference itself and doesn't fetch the texture.
    bool HasCookie() const { return !m_Cookie.IsNull(); }
    void SetCookieID(int texture);
    Flare* GetFlare() const { return m_Flare.Get(); }
    // Changes the flare; an enabled light on an active object updates its flare entry.
    void SetFlare(Flare* flare);
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    void SetActuallyLightmapped(bool lightmapped);
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode);
    UInt32 GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(UInt32 mask) { m_CullingMask.m_Bits = mask; }
    int GetLightmappingForBake() const { return m_Lightmapping; }
    void SetLightmapping(int mode) { m_Lightmapping = mode; }
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool drawHalo);

    // Derived values.
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocalMatrix; }
    // Refreshed only while the light is in the manager, so for a disabled light it may lag behind
    // the transform.
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The light's forward axis (local +Z) in world space.
    Vector3f GetForwardAxis() const;
    // Colour in the active colour space times intensity, alpha included. GetColor returns the
    // stored setting without either step.
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    int GetLightKeyword() const { return m_KeywordMode; }
    int GetTextureMatrixKind() const { return m_TextureMatrixKind; }
    int GetLightTextureID() const { return m_LightTexture; }
    const Rectf& GetScreenRect() const { return m_ScreenRect; }
    // The rectangle is in viewport fractions from 0 to 1. Culling writes it, possibly on a worker
    // thread, so read it only after LightManager::WaitForActiveLights.
    void SetScreenRect(const Rectf& rect) { m_ScreenRect = rect; }

    // Rejects point and spot lights whose range is too small to divide by; other types pass.
    bool IsValidToRender() const;
    float Attenuate(float distanceSquared) const;
    // The light's own value, or the quality level's when it is -1, or 0 when no quality setting
    // exists.
    int GetShadowResolution() const;
    // Not const because it fills the cache when needed. The reference points into the light, and
    // the next refill overwrites its contents.
    const GfxVertexLight& GetVertexLight();

    void SetupVertexLight(int index);
    void SetLightColorAndTexture(float multiplier) const;
    void SetLightKeyword() const;
    // Writes the light's texture matrix times worldToLight; nothing for a directional light
    // without cookie.
    void ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    void SetupForwardAddLight(float multiplier) const;

    // Has to run after a change of type, colour, intensity, spot angle or cookie. It also
    // refreshes the halo and flare, so it isn't free of side effects.
    void Precalc();
    // Holds a halo entry while the light is enabled, active and draws a halo.
    void UpdateHalo();
    int GetHaloHandle() const { return m_HaloHandle; }
    // Holds a flare entry while the light is enabled, active and has a flare asset.
    void UpdateFlare();
    int GetFlareHandle() const { return m_FlareHandle; }

    // The node is embedded in the light, so a light can be in one list at a time, and being linked
    // is what counts as registered.
    ListNode<Light>& GetListNode() { return m_ListNode; }

private:
    void UpdateTransform();

    int m_Type = kLightPoint;
    ColorRGBAf m_Color{1, 1, 1, 1};
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    ShadowSettings m_Shadows;
    PPtr<Object> m_Cookie;  // Texture
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    PPtr<Flare> m_Flare;
    int m_RenderMode = kLightRenderModeAuto;
    BitField m_CullingMask;
    int m_Lightmapping = kLightmappingAuto;

    // Unlinked by the destructor at the latest, so the manager's list holds no dead lights.
    ListNode<Light> m_ListNode;
    Matrix4x4f m_WorldToLocalMatrix;
    Vector3f m_WorldPosition = Vector3f(0, 0, 0);
    ColorRGBAf m_FinalColor{1, 1, 1, 1};
    // The starting values match the default spot angle of 30 degrees.
    float m_CotanHalfSpotAngle = 3.7320508f;
    float m_InvCosHalfSpotAngle = 1.0352762f;
    int m_LightTexture = 0;
    // 0 is the spot projection, 1 the point light's range scale, 2 the directional cookie, and 3
    // means no matrix.
    int m_TextureMatrixKind = 1;
    int m_KeywordMode = kLightKeywordDirectional;
    // Zero means no halo entry, whereas an empty flare handle is -1, since 0 counts as a valid
    // flare.
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
    GfxVertexLight m_VertexLight;
    // Cleared by whatever changes an input of m_VertexLight: type, colour, intensity, range, angle
    // or transform.
    bool m_VertexLightValid = false;
    Rectf m_ScreenRect;
};

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    // The base class goes first, and the order below is the order of the stored data, so a new
    // field needs care with files already written.
    Super::Transfer(transfer);
    transfer.Transfer(m_Type, "m_Type", 2048);
    transfer.Transfer(m_Color, "m_Color", 2048);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", 2048);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", 2048);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", 2048);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped");
    // Follows the two bools so that the flare reference starts at an aligned position; another
    // bool would belong before it.
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}
