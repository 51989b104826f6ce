#pragma once
// Every camera's render loop: the visible renderers of one render turned into one item per
// material, split into opaque and transparent at queue 2500, and drawn by the loop of the
// camera's rendering path, with the skybox between the two parts. It also holds the textures a
// render borrows.
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Math/Rect.h"

class Camera;
class IntShader;
class DeferredLightingLoop;
class ForwardRenderLoop;
class VertexLitRenderLoop;
class RenderTexture;

constexpr int kQueueIndexMin = 0;
constexpr int kQueueIndexMax = 5000;
constexpr int kGeometryQueueIndexMin = 2000; // below it the background queues
constexpr int kGeometryQueueIndexMax = 2500;

// One renderer-material pair of a camera render.
struct RenderItem
{
    int materialID = 0;        // Material instance ID
    SInt16 queue = 0;
    SInt16 subsetIndex = 0;
    SInt16 subShaderIndex = -1;
    UInt16 materialIndex = 0;
    UInt16 lightmapIndex = 255;
    int staticBatchIndex = 0;
    float sortDistance = 0.0f; // larger is nearer
    float cameraDepth = 0.0f;
    const VisibleNode* node = nullptr;
    int shaderID = 0;          // Shader instance ID
    // The item of the renderer's previous material when this one's shader sorts before the
    // previous (the same list and queue): it is drawn just before that one, in its place; -1 otherwise.
    int sortsBefore = -1;
};

using RenderItems = std::vector<RenderItem>;

class CameraRenderLoop
{
public:
    static constexpr int kMaxTemporaryTextures = 8;

    explicit CameraRenderLoop(Camera& camera);
    ~CameraRenderLoop();

    Camera& GetCamera() const { return m_Camera; }
    const Matrix4x4f& GetWorldToCameraMatrix() const { return m_WorldToCamera; }
    const Rectf& GetRenderRect() const { return m_RenderRect; }
    const Vector3f& GetCameraPosition() const { return m_CameraPosition; }
    bool GetSortOrthographic() const { return m_SortOrthographic; }
    bool HasReplacementShader() const { return m_ReplacementShaderID != 0; }
    int GetQueueRangeStart() const { return m_QueueStart; }
    int GetQueueRangeEnd() const { return m_QueueEnd; }
    const RenderItems& GetOpaqueItems() const { return m_OpaqueItems; }
    const RenderItems& GetTransparentItems() const { return m_TransparentItems; }
    ForwardRenderLoop& GetForwardLoop() { return *m_ForwardLoop; }
    VertexLitRenderLoop& GetVertexLitLoop() { return *m_VertexLitLoop; }
    DeferredLightingLoop& GetDeferredLoop() { return *m_DeferredLoop; }
    // The camera as shadows see it, rebuilt by every render.
    const ShadowCullData& GetShadowCullData() const { return m_ShadowCullData; }
    int GetReplacementShaderID() const { return m_ReplacementShaderID; }
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }
    ImageFilters& GetImageFilters() { return m_ImageFilters; }
    const ImageFilters& GetImageFilters() const { return m_ImageFilters; }

    // Remembers a texture borrowed for this render; a ninth is refused with an error.
    bool RegisterTemporaryTexture(RenderTexture* texture);
    int GetTemporaryTextureCount() const { return m_TemporaryTextureCount; }
    void ReleaseTemporaryTextures();

private:
    friend void DoRenderLoop(CameraRenderLoop&, int, VisibleNodes&, int, const std::string&);
    friend void RenderOpaqueItems(CameraRenderLoop&, int, bool);
    friend void RenderTransparentItems(CameraRenderLoop&, int, bool);
    void Setup(int replacementShaderID, const std::string& replacementTag);
    void BuildItems(VisibleNodes& nodes);

    Camera& m_Camera;
    Matrix4x4f m_WorldToCamera;
    Rectf m_RenderRect;
    Vector3f m_CameraPosition;
    bool m_SortOrthographic = false;
    int m_ReplacementShaderID = 0;
    std::string m_ReplacementTag;
    int m_ReplacementTagID = -1;   // the tag's interned id, -1 without a tag
    int m_QueueStart = kQueueIndexMin;
    int m_QueueEnd = kGeometryQueueIndexMax + 1;
    ShadowCullData m_ShadowCullData;
    RenderItems m_OpaqueItems;
    RenderItems m_TransparentItems;
    std::unique_ptr<ForwardRenderLoop> m_ForwardLoop;
    std::unique_ptr<VertexLitRenderLoop> m_VertexLitLoop;
    std::unique_ptr<DeferredLightingLoop> m_DeferredLoop;
    ImageFilters m_ImageFilters;
    RenderTexture* m_TemporaryTextures[kMaxTemporaryTextures] = {};
    int m_TemporaryTextureCount = 0;
};

// Renders the visible nodes of one camera by its resolved rendering path.
void DoRenderLoop(CameraRenderLoop& loop, int renderingPath, VisibleNodes& nodes, int replacementShaderID,
                  const std::string& replacementTag);

// The first subshader of the replacement shader whose value of the tag is the one the material
// shader's active subshader gives it; -1 when that subshader has no such value or none matches.
int FindReplacementSubShader(const IntShader* materialShader, const IntShader& replacement, int tagID);
// Fills an item's material, shader, subshader and queue for material slot i of a renderer; false
// when the slot is not drawn (no match for the replacement tag, -1 for no tag). sortsBeforePrevious,
// when given, tells whether the material's own shader (no replacement) sorts before the slot before.
bool ResolveRenderItemMaterial(const BaseRenderer& renderer, int materialIndex, int replacementShaderID,
                               int replacementTagID, RenderItem& item, bool* sortsBeforePrevious = nullptr);
// The opaque and transparent parts of a render, by rendering path.
void RenderOpaqueItems(CameraRenderLoop& loop, int renderingPath, bool linear);
void RenderTransparentItems(CameraRenderLoop& loop, int renderingPath, bool linear);
