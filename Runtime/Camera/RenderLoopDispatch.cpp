// The material side of a camera render: each renderer-material pair's shader and queue, the
// opaque and transparent parts run through the loop of the rendering path, and the skybox.
#include <algorithm>
#include <cmath>

#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/intshader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/DeferredRenderLoop.h"
#include "Runtime/Camera/DeviceMatricesState.h"
#include "Runtime/Camera/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderShaderAccess.h"
#include "Runtime/Camera/VertexLitRenderLoop.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/VBO.h"

// Returns the index of the first sub shader in the replacement whose tag value equals the material
// shader's own, or -1. A material shader that is missing, has no sub shaders or lacks the tag
// never matches, so the caller leaves its renderer out.
int FindReplacementSubShader(const IntShader* materialShader, const IntShader& replacement, int tagID)
{
    if (materialShader == nullptr || materialShader->GetSubShaderCount() == 0)
        return -1;
    const int value = materialShader->GetTag(tagID, true);
    if (value == -1)
        return -1;
    for (int i = 0; i < replacement.GetSubShaderCount(); ++i)
    {
        if (replacement.GetSubShader(i).GetTag(tagID) == value)
            return i;
    }
    return -1;
}

// Picks the shader, sub shader and queue that one material of a renderer is drawn with. On false
// the pair must be left out, and the item may already hold a new sub shader index and queue, so
// read it only after true.
bool ResolveRenderItemMaterial(const BaseRenderer& renderer, int materialIndex, int replacementShaderID,
                               int replacementTagID, RenderItem& item, bool* sortsBeforePrevious)
{
    if (sortsBeforePrevious != nullptr)
        *sortsBeforePrevious = false;
    Material* material = PPtr<Material>::FromInstanceID(renderer.GetMaterial(materialIndex).GetInstanceID()).Get();
    if (material == nullptr)
        material = Material::GetDefaultMaterial();
    // The default material stands in for an empty slot; only when that is missing too is there
    // nothing to draw with.
    if (material == nullptr)
        return false;
    Shader* shader = material->GetShader();
    if (replacementShaderID != 0)
    {
        Shader* replacement = PPtr<Shader>::FromInstanceID(replacementShaderID).Get();
        if (replacement == nullptr)
            return false;
        const IntShader* parsed = replacement->GetParsedShader();
        int subShader = 0;
        // A tag of -1 means no matching is asked for: each material then takes sub shader 0 of the
        // replacement.
        if (replacementTagID != -1)
        {
            subShader = parsed != nullptr && shader != nullptr
                            ? FindReplacementSubShader(shader->GetParsedShader(), *parsed, replacementTagID)
                            : -1;
            if (subShader == -1)
                return false;
        }
        shader = replacement;
        item.subShaderIndex = SInt16(subShader);
        // A custom queue on the material outranks the replacement's. Otherwise the queue comes
        // from the chosen sub shader, and the replacement's overall queue serves only when there
        // is no parsed shader or the index is past its end.
        const bool custom = (material->GetCustomRenderQueue() & Material::kCustomQueueBit) != 0;
        if (custom)
            item.queue = SInt16(material->GetActualRenderQueue());
        else if (parsed != nullptr && subShader < parsed->GetSubShaderCount())
            item.queue = SInt16(parsed->GetSubShaderQueue(subShader));
        else
            item.queue = SInt16(replacement->GetShaderRenderQueue());
    }
    else
    {
        item.subShaderIndex = -1;
        item.queue = SInt16(material->GetActualRenderQueue());
    }
    if (shader == nullptr)
        return false;
    item.materialID = material->GetInstanceID();
    item.shaderID = shader->GetInstanceID();
    // The flag describes the material's own shader, so under a replacement it keeps the false
    // written at the top. The count is tested first because the active sub shader is only asked
    // for when one exists.
    if (sortsBeforePrevious != nullptr && replacementShaderID == 0)
    {
        const IntShader* parsed = shader->GetParsedShader();
        *sortsBeforePrevious = parsed != nullptr && parsed->GetSubShaderCount() > 0 &&
                               parsed->GetActiveSubShader().SortsBeforePrevious();
    }
    return true;
}

void RenderOpaqueItems(CameraRenderLoop& loop, int renderingPath, bool linear)
{
    if (renderingPath == Camera::kRenderPathPrePass)
    {
        // What deferred lighting cannot draw goes through the forward loop, onto its depth.
        RenderItems leftovers;
        // Of these three only the main shadow is used further: the forward loop takes it for the
        // leftovers.
        RenderTexture* normals = nullptr;
        RenderTexture* depthNormals = nullptr;
        RenderTexture* mainShadow = nullptr;
        loop.GetDeferredLoop().Render(loop.m_OpaqueItems, leftovers, normals, depthNormals, mainShadow, linear);
        if (!leftovers.empty())
            loop.GetForwardLoop().Render(leftovers, true, true, linear, false, mainShadow);
        return;
    }
    if (renderingPath == Camera::kRenderPathVertex)
        loop.GetVertexLitLoop().Render(loop.GetOpaqueItems(), true, linear, true);
    else
        loop.GetForwardLoop().Render(loop.GetOpaqueItems(), true, false, linear, true);
}

// Only the vertex path is told apart here, so a camera on the deferred path has its transparent
// items drawn by the forward loop as well.
void RenderTransparentItems(CameraRenderLoop& loop, int renderingPath, bool linear)
{
    if (renderingPath == Camera::kRenderPathVertex)
        loop.GetVertexLitLoop().Render(loop.GetTransparentItems(), false, linear, false);
    else
        loop.GetForwardLoop().Render(loop.GetTransparentItems(), false, false, linear, false);
}

namespace
{
// Six faces of four corners, each x, y, z, u, v, on a cube from -1 to 1. The face order is a
// contract: a six-pass sky draws face i with pass i, so reordering rows puts textures on the wrong
// sides.
const float kSkyboxVertices[6][4][5] = {
    {{-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}},
    {{1, 1, -1, 0, 1}, {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}},
    {{1, 1, 1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}, {1, -1, 1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0}},
    {{-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0}},
};

// Each face's quad as the dynamic buffer's quads are drawn (v+1, v+2, v, v+2, v+3, v), so the
// static cube covers the same pixels. The buffer keeps the pointer.
constexpr uint16_t kSkyboxIndices[36] = {1,  2,  0,  2,  3,  0,  5,  6,  4,  6,  7,  4,  9,  10, 8,  10, 11, 8,
                                         13, 14, 12, 14, 15, 12, 17, 18, 16, 18, 19, 16, 21, 22, 20, 22, 23, 20};

// The cube uploaded once into a static buffer: drawn each frame without copying it anywhere.
bool FillSkyboxCube(VBO& vbo)
{
    // Describes the table above as one interleaved stream: three position floats, then two texture
    // coordinates at byte 12, 20 bytes a vertex and 6 * 4 = 24 vertices. A change to the table's
    // layout must be repeated here.
    VertexBufferData vertices;
    vertices.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    vertices.channels[kShaderChannelTexCoord0] = {0, 12, kChannelFormatFloat, 2};
    vertices.streams[0].channelMask = kShaderChannelsVertex | kShaderChannelsTexCoord0;
    vertices.streams[0].stride = 5 * sizeof(float);
    vertices.buffer = reinterpret_cast<const uint8_t*>(&kSkyboxVertices[0][0][0]);
    vertices.bufferSize = sizeof(kSkyboxVertices);
    vertices.vertexCount = 24;
    vbo.UploadVertices(vertices);
    vbo.UploadIndices({kSkyboxIndices, 36, 1u << kPrimitiveTriangles});
    return !vbo.IsVertexBufferLost();
}
}

namespace
{
// The camera's frustum with the depth row that puts the cube at the far end of the depth range
// whatever its size (identity for orthographic cameras).
Matrix4x4f SkyboxProjection(const Camera& camera, float nearClip)
{
    Matrix4x4f projection;
    if (camera.GetOrthographic())
        projection.SetIdentity();
    else
        camera.CalculateProjectionMatrix(nearClip, camera.GetFar(), projection);
    // In a perspective view at depth d this gives a normalized depth of 0.99999899 - 1.99999905 *
    // nearClip / d. That grows with d but stays below 1, so the far plane cannot clip the cube.
    // With nearClip 0.003 and d 10000 it is about 0.9999984.
    projection.Get(2, 2) = -0.99999899f;
    projection.Get(2, 3) = -1.99999905f * nearClip;
    projection.Get(3, 2) = -1.0f;
    return projection;
}

float SkyboxNearClip(const Camera& camera)
{
    return camera.GetNear() * 0.01f;
}

float SkyboxSize(const Camera& camera)
{
    // The cube's corners are at -1 and 1, so this is the distance from the camera to each face. A
    // far plane of 1000 puts them at 10000, which is visible only through the depth row of
    // SkyboxProjection.
    return camera.GetFar() * 10.0f;
}

// Blending that leaves the source as it is, whatever the target held.
bool IsOverwrite(const BlendState& blend)
{
    return blend.srcBlend == kBlendOne && blend.dstBlend == kBlendZero && blend.srcBlendAlpha == kBlendOne &&
           blend.dstBlendAlpha == kBlendZero && blend.blendOp == kBlendOpAdd && blend.blendOpAlpha == kBlendOpAdd &&
           blend.renderTargetWriteMask == kColorWriteAll && blend.alphaToMask == 0;
}
}

// A pass with a missing state object counts as not overwriting, so callers get true only from
// states that could be inspected.
bool PassOverwritesColorAndDepth(const ShaderPass& pass)
{
    const ShaderState& state = pass.GetState();
    if (pass.GetType() != kPassNormal || state.blendState == nullptr || state.depthState == nullptr ||
        state.rasterState == nullptr || state.alphaToMask)
        return false;
    const RasterState& raster = state.rasterState->sourceState;
    // Any depth bias rules the pass out, since the stored depth would then differ from that of the
    // geometry itself.
    return state.depthState->sourceState.depthWrite != 0 && IsOverwrite(state.blendState->sourceState) &&
           raster.depthBias == 0.0f && raster.slopeScaledDepthBias == 0.0f;
}

// Decides whether the sky may be drawn before the opaque objects. One unsuitable pass sends the
// whole sky after them; if all passes suit, the result tells whether each also replaces the colour
// beneath it.
SkyboxOrder GetSkyboxOrder(int materialID)
{
    Material* material = PPtr<Material>::FromInstanceID(materialID).Get();
    RenderShaderAccess* access = GetRenderShaderAccess();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr || access == nullptr)
        return kSkyboxAfterOpaque;
    const int subShader = access->GetActiveSubShaderIndex(*shader);
    const int passCount = subShader >= 0 ? access->GetPassCount(*shader, subShader) : 0;
    // Without this return a shader with no passes would skip the loop and be reported as covering
    // the screen while drawing nothing.
    if (passCount == 0)
        return kSkyboxAfterOpaque;
    // Starts from the strongest answer and only ever weakens: one blended or alpha-tested pass
    // lowers it to kSkyboxFirst, and a later pass can still return kSkyboxAfterOpaque.
    SkyboxOrder order = kSkyboxFirstCovering;
    for (int i = 0; i < passCount; ++i)
    {
        const ShaderPass* pass = access->GetPass(*shader, subShader, i);
        if (pass == nullptr || pass->GetType() != kPassNormal)
            return kSkyboxAfterOpaque;
        const ShaderState& state = pass->GetState();
        // What the objects drawn before it left on the device (lights, their programs' values,
        // their faces' winding) must not reach the sky; nor may it leave depth or stencil to them.
        bool programmed = false;
        for (const Program* program : state.programs)
            programmed = programmed || program != nullptr;
        if (programmed || state.lighting || state.depthState == nullptr || state.rasterState == nullptr ||
            state.stencilState == nullptr || state.blendState == nullptr)
            return kSkyboxAfterOpaque;
        const DepthState& depth = state.depthState->sourceState;
        // Culling has to be off because the winding left on the device could otherwise hide faces
        // of the cube.
        if (depth.depthWrite != 0 || depth.depthFunc != kFuncLEqual || state.stencilState->sourceState.stencilEnable ||
            state.rasterState->sourceState.cullMode != kCullOff)
            return kSkyboxAfterOpaque;
        const BlendState& blend = state.blendState->sourceState;
        // An alpha test can discard pixels and leave the clear showing, so such a pass does not
        // cover. A test that is disabled or passes always discards nothing.
        const bool alphaTested = blend.alphaTest != kFuncDisabled && blend.alphaTest != kFuncAlways;
        if (!IsOverwrite(blend) || alphaTested || state.alphaToMask)
            order = kSkyboxFirst;
    }
    return order;
}

// Gives a lower bound, in the 0 to 1 range, for the depth of the sky's visible pixels. It shares
// its near clip, size and projection helpers with RenderSkybox, so the bound follows any change
// made in them.
double GetSkyboxNearestDepth(const Camera& camera)
{
    const float nearClip = SkyboxNearClip(camera);
    const Matrix4x4f projection = SkyboxProjection(camera, nearClip);
    // The cube's faces are its size from the camera at least, and what shows of them lies within
    // the frustum's widest corner ray: their view depth is at least the size times its cosine.
    const double tanX = (1.0 + std::fabs(projection.Get(0, 2))) / std::fabs(projection.Get(0, 0));
    // The third-column term widens the ray for an off-centre frustum; for a symmetric one it is 0
    // and this is the plain half-angle tangent.
    const double tanY = (1.0 + std::fabs(projection.Get(1, 2))) / std::fabs(projection.Get(1, 1));
    const double viewDepth = SkyboxSize(camera) / std::sqrt(1.0 + tanX * tanX + tanY * tanY);
    // Repeats the projection's depth row divided by w. With near 0.3, far 1000 and both tangents
    // 1, the view depth is 10000 / sqrt(3), about 5773.5, ndc about 0.99999795 and the result
    // about 0.99999898. Values this close to 1 are why the arithmetic is in double.
    const double ndc = -double(projection.Get(2, 2)) + double(projection.Get(2, 3)) / viewDepth;
    return (ndc + 1.0) * 0.5;
}

// Draws the sky around the camera and returns true only if the frame's draw counter rose by the
// expected number, so a face or pass that was skipped makes it false.
bool RenderSkybox(int materialID, Camera& camera, bool depthTested)
{
    Material* material = PPtr<Material>::FromInstanceID(materialID).Get();
    RenderShaderAccess* access = GetRenderShaderAccess();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr || access == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    DeviceMVPMatricesState savedMatrices;

    const float nearClip = SkyboxNearClip(camera);
    const float size = SkyboxSize(camera);
    const Matrix4x4f projection = SkyboxProjection(camera, nearClip);
    Matrix4x4f world;
    // Centred on the camera, the cube keeps its faces at a constant distance, so moving the camera
    // never brings the sky closer.
    world.SetTranslate(camera.GetCameraPosition());
    world.Scale(Vector3f(size, size, size));
    device.SetWorldMatrix(world.GetPtr());
    device.SetProjectionMatrix(projection);

    const int subShader = access->GetActiveSubShaderIndex(*shader);
    const int passCount = subShader >= 0 ? access->GetPassCount(*shader, subShader) : 0;
    // Drawn first, over nothing but the clears, the sky needs no depth test: llvmpipe then also
    // takes its whole-tile path for it.
    const DeviceDepthState* untested = depthTested ? nullptr : device.CreateDepthState(DepthState{0, kFuncDisabled});
    // The override has to follow ApplyPass, or the pass's own depth state would replace it.
    const auto applyPass = [&](int pass) {
        const ChannelAssigns* channels = access->ApplyPass(*material, *shader, subShader, pass);
        if (channels != nullptr && untested != nullptr)
            device.SetDepthState(untested);
        return channels;
    };
    const int drawsBefore = device.GetFrameStats().counters.drawCalls;
    // Six passes mean one face per pass; any other count draws the whole cube in each pass.
    if (passCount == 6)
    {
        if (VBO* cube = device.GetSkyboxCube(FillSkyboxCube))
        {
            // Offsets are in bytes, vertices in elements: face 2 starts at byte 2 * 6 * 2 = 24,
            // index 12, whose entries 9, 10, 8 lie in its vertices 8 to 11.
            for (int face = 0; face < 6; ++face)
                if (const ChannelAssigns* channels = applyPass(face))
                    cube->Draw(*channels, face * 6 * sizeof(uint16_t), 6, kPrimitiveTriangles, face * 4, 4);
            return device.GetFrameStats().counters.drawCalls - drawsBefore == 6;
        }
        // Reached when the device offers no static cube. Without a dynamic buffer either, the loop
        // does not run and the count below yields false.
        DynamicVBO* vbo = device.GetDynamicVBO();
        for (int face = 0; vbo != nullptr && face < 6; ++face)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            if (!vbo->GetChunk(kShaderChannelsVertex | kShaderChannelsTexCoord0, 4, 0, kDrawQuads, &vertices, &indices))
                continue;
            // Copies 4 corners of 5 floats, which fits only because the chunk was requested with
            // exactly position and one texture coordinate.
            std::copy(&kSkyboxVertices[face][0][0], &kSkyboxVertices[face][0][0] + 20, static_cast<float*>(vertices));
            vbo->ReleaseChunk(4, 0);
            if (const ChannelAssigns* channels = applyPass(face))
                vbo->DrawChunk(*channels);
        }
        return device.GetFrameStats().counters.drawCalls - drawsBefore == 6;
    }
    for (int pass = 0; pass < passCount; ++pass)
    {
        if (applyPass(pass) == nullptr)
            continue;
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& face : kSkyboxVertices)
            for (const float* v : {face[0], face[1], face[2], face[3]})
            {
                // The corner's position doubles as its texture coordinate, giving a direction from
                // the cube's centre as a cube map lookup needs. It is set before the vertex that
                // is to carry it.
                device.ImmediateTexCoordAll(v[0], v[1], v[2]);
                device.ImmediateVertex(v[0], v[1], v[2]);
            }
        device.ImmediateEnd();
    }
    // Each pass is expected to count as one draw. The test for zero passes is needed because 0 ==
    // 0 would otherwise report a sky that was never drawn.
    return passCount > 0 && device.GetFrameStats().counters.drawCalls - drawsBefore == passCount;
}
