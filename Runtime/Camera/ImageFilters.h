#pragma once
// A camera's full-screen post-processing steps: scripts' OnRenderImage filters in two stages
// (after the opaque geometry and at the end), run as a chain through pool temporaries, and the
// full-screen copies (Graphics.Blit) that filters and the renderer use.
#include <vector>

#include "Runtime/Math/Vector2.h"

class Component;
class Material;
class RenderTexture;
class Texture;

// Draws one filter: reads source, writes destination (null: the back buffer).
using ImageFilterCallback = void (*)(Component& behaviour, RenderTexture* source, RenderTexture* destination);

struct ImageFilter
{
    Component* behaviour = nullptr;  // leaves before it goes
    ImageFilterCallback callback = nullptr;
    bool transformsToLDR = false;
    bool afterOpaque = false;
};

class ImageFilters
{
public:
    ImageFilters() = default;
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;
    ~ImageFilters();

    // Filters run in the order of their components on the camera's game object.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const Component* behaviour, ImageFilterCallback callback);
    bool HasAfterOpaqueFilters() const { return !m_OpaqueFilters.empty(); }
    bool HasFilters() const { return !m_OpaqueFilters.empty() || !m_FinalFilters.empty(); }
    const std::vector<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const std::vector<ImageFilter>& GetFinalFilters() const { return m_FinalFilters; }

    // Borrows the stage textures for one camera render.
    void Prepare(bool forceIntoTexture, bool hdr, int antiAliasing);
    // Runs one stage into finalTarget (null: the back buffer).
    void DoRender(RenderTexture* finalTarget, bool opaqueStageInTexture, bool afterOpaque, bool sourceCopied, bool hdr);
    // Gives back the stage textures a render still holds: the final stage does, but a camera
    // that skipped it (disabled during its render) must not keep them.
    void ReleaseStageTextures();

    RenderTexture* GetOpaqueStageTexture() const { return m_OpaqueStageTexture; }
    RenderTexture* GetFinalStageTexture() const { return m_FinalStageTexture; }
    RenderTexture* GetCurrentTarget() const { return m_CurrentTarget; }
    RenderTexture* GetStageSource(bool opaqueStageInTexture, bool finalFlag) const;

    // Draws every pass (-1) or one pass of the material over the destination, _MainTex the source.
    static void Blit(Texture* source, RenderTexture* destination, Material& material, int pass, bool setTarget);
    // Blit with the built-in copy material.
    static void BlitCopy(Texture* source, RenderTexture* destination);
    // The copy over whatever framebuffer and viewport are bound, leaving the active target alone.
    static void BlitCopyIntoBoundTarget(Texture* source);
    // Each tap offset (in source texels) on its own texture unit, at most the device's units.
    static void BlitMultiTap(Texture* source, RenderTexture* destination, Material& material, const Vector2f* offsets,
                             int count);
    // Render textures can be used and the device renders into non-power-of-two ones.
    static bool IsSupported();

private:
    void SwitchToLDRTemp(RenderTexture*& scratch);
    void ReleaseTemp(RenderTexture*& texture);
    bool IsStageTexture(const RenderTexture* texture) const
    {
        return texture != nullptr && (texture == m_OpaqueStageTexture || texture == m_FinalStageTexture);
    }

    std::vector<ImageFilter> m_OpaqueFilters;
    std::vector<ImageFilter> m_FinalFilters;
    RenderTexture* m_OpaqueStageTexture = nullptr;
    RenderTexture* m_FinalStageTexture = nullptr;
    RenderTexture* m_CurrentTarget = nullptr;
    bool m_Linear = false;
    int m_AntiAliasing = 1;
};

class Camera;
class CameraRenderLoop;

// The camera renders its opaque stage into a texture: it has after-opaque filters and the device
// does not multisample.
bool RendersOpaqueStageIntoTexture(const Camera& camera);
// Runs one stage of the loop's filters into targetTexture (null: the screen), first copying the
// picture into the stage's source when the camera drew straight to its target.
void PerformImageFiltersOfLoop(CameraRenderLoop& loop, RenderTexture* targetTexture, bool afterOpaque);
