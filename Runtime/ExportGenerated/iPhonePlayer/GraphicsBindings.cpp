// Internal calls of KorvaEngine.Graphics: queued and immediate mesh draws, blits, render targets
// and vertex lights.
#include <algorithm>
#include <cmath>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DeviceMatricesState.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapKeywords.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/DrawUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// KorvaEngine.Internal_DrawMeshTRArguments and Internal_DrawMeshMatrixArguments.
struct DrawMeshTRArguments
{
    int32_t layer;
    int32_t submeshIndex;
    Quaternionf rotation;
    Vector3f position;
    int32_t castShadows;
    int32_t receiveShadows;
};

struct DrawMeshMatrixArguments
{
    int32_t layer;
    int32_t submeshIndex;
    Matrix4x4f matrix;
    int32_t castShadows;
    int32_t receiveShadows;
};

void QueueMesh(const Matrix4x4f& matrix, int layer, int submesh, bool castShadows, bool receiveShadows,
               MonoObject* properties, MonoObject* material, MonoObject* mesh, MonoObject* camera)
{
    auto* renderer = new IntermediateRenderer(matrix, ManagedWrapperToNative<Mesh>(mesh), GetManagedObjectInstanceID(material),
                                              layer, castShadows, receiveShadows, submesh);
    // A copy: later changes to the script's block do not reach the queued draw.
    if (const MaterialPropertyBlock* block = GetManagedPropertyBlock(properties))
        renderer->SetCustomProperties(block);
    AddIntermediateRenderer(renderer, ManagedWrapperToNative<Camera>(camera));
}

void Internal_DrawMeshTR(const DrawMeshTRArguments* arguments, MonoObject* properties, MonoObject* material,
                         MonoObject* mesh, MonoObject* camera)
{
    Matrix4x4f matrix;
    matrix.SetTR(arguments->position, arguments->rotation);
    QueueMesh(matrix, arguments->layer, arguments->submeshIndex, arguments->castShadows != 0, arguments->receiveShadows != 0,
              properties, material, mesh, camera);
}

void Internal_DrawMeshMatrix(const DrawMeshMatrixArguments* arguments, MonoObject* properties, MonoObject* material,
                             MonoObject* mesh, MonoObject* camera)
{
    QueueMesh(arguments->matrix, arguments->layer, arguments->submeshIndex, arguments->castShadows != 0,
              arguments->receiveShadows != 0, properties, material, mesh, camera);
}

// The scale kind of a world matrix, as the device's normal handling wants it.
int TransformTypeOf(const Matrix4x4f& matrix)
{
    const float x = Magnitude(Vector3f(matrix.Get(0, 0), matrix.Get(1, 0), matrix.Get(2, 0)));
    const float y = Magnitude(Vector3f(matrix.Get(0, 1), matrix.Get(1, 1), matrix.Get(2, 1)));
    const float z = Magnitude(Vector3f(matrix.Get(0, 2), matrix.Get(1, 2), matrix.Get(2, 2)));
    constexpr float kEpsilon = 1e-5f;
    int type = kNoScaleTransform;
    if (std::fabs(x - y) > kEpsilon || std::fabs(y - z) > kEpsilon)
        type = kNonUniformScaleTransform;
    else if (std::fabs(x - 1.0f) > kEpsilon)
        type = kUniformScaleTransform;
    if (matrix.GetDeterminant() < 0.0f)
        type |= kOddNegativeScaleTransform;
    return type;
}

// Draws the submesh (every submesh for -1) with the pass that Material.SetPass set up last,
// seen by the current camera.
void DrawMeshNow(MonoObject* meshObject, const Matrix4x4f& matrix, int transformType, int materialIndex)
{
    const LastSetPass& last = GetLastSetPass();
    if (PPtr<Shader>::FromInstanceID(last.shaderInstanceID).Get() == nullptr)
    {
        ErrorString("DrawMesh requires material.SetPass before!");
        return;
    }
    Mesh& mesh = *ManagedWrapperToNativeOrThrow<Mesh>(meshObject);
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f savedView, savedWorld;
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, savedView.GetPtr());
    std::copy(device.GetWorldMatrix(), device.GetWorldMatrix() + 16, savedWorld.GetPtr());
    if (const Camera* camera = GetRenderManager().GetCurrentCamera())
        device.SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
    ApplyWorldMatrixAndType(matrix, transformType);
    if (VBO* vbo = mesh.GetSharedVBO(last.channels.GetSourceMap()))
    {
        const int count = mesh.GetSubMeshCount();
        const int first = materialIndex < 0 ? 0 : materialIndex;
        const int end = materialIndex < 0 ? count : std::min(materialIndex + 1, count);
        for (int i = first; i < end; ++i)
        {
            const SubMesh& submesh = mesh.GetSubMesh(i);
            vbo->Draw(last.channels, submesh.firstByte, int(submesh.indexCount), submesh.topology, int(submesh.firstVertex),
                      int(submesh.vertexCount));
        }
    }
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

void INTERNAL_CALL_Internal_DrawMeshNow1(MonoObject* mesh, const Vector3f* position, const Quaternionf* rotation, int materialIndex)
{
    Matrix4x4f matrix;
    matrix.SetTR(*position, *rotation);
    DrawMeshNow(mesh, matrix, kNoScaleTransform, materialIndex);
}

void INTERNAL_CALL_Internal_DrawMeshNow2(MonoObject* mesh, const Matrix4x4f* matrix, int materialIndex)
{
    DrawMeshNow(mesh, *matrix, TransformTypeOf(*matrix), materialIndex);
}

// The plain copy material, made on the first blit that needs it and kept.
Material* BlitCopyMaterial()
{
    static PPtr<Material> material;
    if (Material* made = material.Get())
        return made;
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapper())
        shader = mapper->FindShader("Hidden/BlitCopy");
    if (shader == nullptr)
        return nullptr;
    Material* made = Material::CreateMaterial(*shader, 13);
    material = made;
    return made;
}

// Makes the destination active when asked, or when the target active before is anti-aliased
// (which is then resolved).
void SetBlitTarget(RenderTexture* destination, bool setTarget)
{
    const RenderTexture* active = RenderTexture::GetActive();
    const bool resolve = active != nullptr && active->GetAntiAliasing() > 1;
    if (setTarget || resolve)
        RenderTexture::SetActive(destination, -1, resolve ? 2 : 0);
}

// The source as the material's main texture, and whether it lies upside down.
bool BindBlitSource(Texture* source, Material& material)
{
    static const FastPropertyName mainTexture = FastPropertyName("_MainTex");
    if (source == nullptr)
        return false;
    if (material.HasProperty(mainTexture))
        material.SetTexture(mainTexture, source);
    return source->GetTexelSizeY() < 0.0f;
}

// One quad over the whole target at depth 0.1; each corner gets one coordinate set per offset
// (scaled by the texel size), or the plain corner coordinate on every unit without offsets.
void DrawBlitQuad(bool upsideDown, const Vector2f* offsets, int offsetCount, Vector2f texel)
{
    GfxDevice& device = GetGfxDevice();
    static const float kCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : kCorners)
    {
        const float u = corner[0], v = upsideDown ? 1.0f - corner[1] : corner[1];
        device.ImmediateColor(1, 1, 1, 1);
        if (offsetCount == 0)
            device.ImmediateTexCoordAll(u, v, 0);
        for (int tap = 0; tap < offsetCount; ++tap)
            device.ImmediateTexCoord(tap, u + offsets[tap].x * texel.x, v + offsets[tap].y * texel.y, 0);
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}

void BlitWithMaterial(Texture* source, RenderTexture* destination, Material& material, int pass, bool setTarget)
{
    const int passCount = material.GetPassCount();
    if (pass < -1 || pass >= passCount)
    {
        ErrorString("Invalid pass number for Graphics.Blit");
        return;
    }
    SetBlitTarget(destination, setTarget);
    const bool upsideDown = BindBlitSource(source, material);
    DeviceMVPMatricesState saved;
    LoadOrthoMatrix(-1.0f, 100.0f);
    for (int p = pass == -1 ? 0 : pass; p < (pass == -1 ? passCount : pass + 1); ++p)
    {
        material.SetPass(p);
        DrawBlitQuad(upsideDown, nullptr, 0, Vector2f(0, 0));
    }
}

void Blit(MonoObject* source, MonoObject* destination)
{
    Material* material = BlitCopyMaterial();
    if (material == nullptr)
    {
        ErrorString("Graphics.Blit: the copy shader \"Hidden/BlitCopy\" is not loaded");
        return;
    }
    BlitWithMaterial(ManagedWrapperToNative<Texture>(source), ManagedWrapperToNative<RenderTexture>(destination), *material,
                     -1, true);
}

void Internal_BlitMaterial(MonoObject* source, MonoObject* destination, MonoObject* materialObject, int pass, mono_bool setTarget)
{
    Material* material = ManagedWrapperToNative<Material>(materialObject);
    if (material == nullptr)
    {
        ErrorString("Graphics.Blit: material is null");
        return;
    }
    BlitWithMaterial(ManagedWrapperToNative<Texture>(source), ManagedWrapperToNative<RenderTexture>(destination), *material,
                     pass, setTarget != 0);
}

void Internal_BlitMultiTap(MonoObject* sourceObject, MonoObject* destination, MonoObject* materialObject, MonoArray* offsetArray)
{
    Material* material = ManagedWrapperToNative<Material>(materialObject);
    if (material == nullptr)
    {
        ErrorString("Graphics.BlitMultiTap: material is null");
        return;
    }
    // One coordinate set per tap: taps past the device's coordinate sets are dropped.
    const Vector2f* offsets = ManagedArrayElements<Vector2f>(offsetArray);
    const int count = std::min(GetManagedArrayLength(offsetArray), std::max(gGraphicsCaps.maxTexCoords, 1));
    SetBlitTarget(ManagedWrapperToNative<RenderTexture>(destination), true);
    Texture* source = ManagedWrapperToNative<Texture>(sourceObject);
    const bool upsideDown = BindBlitSource(source, *material);
    Vector2f texel(0, 0);
    if (source != nullptr)
        texel = Vector2f(source->GetTexelSizeX(), upsideDown ? -source->GetTexelSizeY() : source->GetTexelSizeY());
    static const FastPropertyName blurOffsets = FastPropertyName("_BlurOffsets");
    DeviceMVPMatricesState saved;
    LoadOrthoMatrix(-1.0f, 100.0f);
    for (int p = 0; p < material->GetPassCount(); ++p)
    {
        if (count > 0)
            material->SetColor(blurOffsets, ColorRGBAf(offsets[0].x, offsets[0].y, 0, 0));
        material->SetPass(p);
        DrawBlitQuad(upsideDown, offsets, count, texel);
    }
}

void Internal_SetRT(MonoObject* texture) { RenderTexture::SetActive(ManagedWrapperToNative<RenderTexture>(texture), -1, 0); }

void SetBuffers(int count, const ManagedRenderBuffer* colors, const ManagedRenderBuffer* depth)
{
    if (count < 1 || count > 4)
    {
        ErrorString("Invalid color buffer count for SetRenderTarget");
        return;
    }
    RenderTexture* colorTexture = PPtr<RenderTexture>::FromInstanceID(colors[0].renderTextureInstanceID).Get();
    RenderTexture* depthTexture = PPtr<RenderTexture>::FromInstanceID(depth->renderTextureInstanceID).Get();
    if (colorTexture != nullptr && depthTexture == nullptr)
    {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set depth buffer "
                    "from the screen.");
        return;
    }
    if (colorTexture == nullptr && depthTexture != nullptr)
    {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set color buffer "
                    "from the screen.");
        return;
    }
    if (colorTexture == nullptr)
    {
        RenderTexture::SetActive(nullptr, -1, 0);
        return;
    }
    RenderSurfaceHandle surfaces[4];
    for (int i = 0; i < count; ++i)
        surfaces[i] = RenderSurfaceHandle(static_cast<RenderSurfaceBase*>(colors[i].surface));
    RenderTexture::SetActiveBuffers(count, surfaces, RenderSurfaceHandle(static_cast<RenderSurfaceBase*>(depth->surface)),
                                    colorTexture, colorTexture->GetWidth(), colorTexture->GetHeight(), -1, 0);
}

void Internal_SetRTBuffer(const ManagedRenderBuffer* color, const ManagedRenderBuffer* depth) { SetBuffers(1, color, depth); }

void Internal_SetRTBuffers(MonoArray* colors, const ManagedRenderBuffer* depth)
{
    SetBuffers(GetManagedArrayLength(colors), ManagedArrayElements<ManagedRenderBuffer>(colors), depth);
}

void GetActiveBuffer(ManagedRenderBuffer* buffer, bool depth)
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture* active = device.GetActiveRenderTexture();
    if (active == nullptr)
    {
        *buffer = ManagedRenderBuffer{0, nullptr};
        return;
    }
    const RenderSurfaceHandle surface = depth ? device.GetActiveRenderDepthSurface() : device.GetActiveRenderColorSurface(0);
    *buffer = ManagedRenderBuffer{active->GetInstanceID(), surface.object};
}

void GetActiveColorBuffer(ManagedRenderBuffer* buffer) { GetActiveBuffer(buffer, false); }
void GetActiveDepthBuffer(ManagedRenderBuffer* buffer) { GetActiveBuffer(buffer, true); }

// The OpenGL ES devices have no random-write targets: binding and clearing change nothing.
void ClearRandomWriteTargets() {}
void Internal_SetRandomWriteTargetRT(int, MonoObject*) {}

// The managed ComputeBuffer: the object header, then the native buffer's address.
struct ManagedComputeBufferRecord
{
    MonoObject header;
    ComputeBuffer* buffer;
};

void Internal_SetRandomWriteTargetBuffer(int, MonoObject* buffer)
{
    if (buffer == nullptr || reinterpret_cast<ManagedComputeBufferRecord*>(buffer)->buffer == nullptr)
        RaiseBareNullReferenceException();
}

void DrawProcedural(int topology, int vertexCount, int instanceCount)
{
    ::DrawProcedural(topology, vertexCount, instanceCount);
}

// A null buffer is no buffer: the draw reports it.
void DrawProceduralIndirect(int topology, MonoObject* buffer, int argumentsOffset)
{
    ::DrawProceduralIndirect(topology, buffer != nullptr ? reinterpret_cast<ManagedComputeBufferRecord*>(buffer)->buffer : nullptr,
                             argumentsOffset);
}

// The device's fixed-function lights for immediate drawing: half the scene's ambient, then the
// array's lights in order, the rest off.
void SetupVertexLights(MonoArray* lightArray)
{
    std::vector<const Light*> lights;
    for (int i = 0; i < GetManagedArrayLength(lightArray); ++i)
        if (const Light* light = ManagedWrapperToNative<Light>(mono_array_get(lightArray, MonoObject*, i)))
            lights.push_back(light);
    ColorRGBAf ambient(0, 0, 0, 1);
    if (const RenderSettings* settings = GetRenderSettingsIfExists())
        ambient = settings->GetAmbientLight();
    const float halved[4] = {ambient.r * 0.5f, ambient.g * 0.5f, ambient.b * 0.5f, ambient.a};
    GetGfxDevice().SetAmbient(halved);
    ::SetupVertexLights(int(lights.size()), lights.data());
}

#define GRAPHICS_CALL(name) KORVA_ICALL("KorvaEngine.Graphics::" #name, name)
const InternalCall kGraphicsCalls[] = {
    GRAPHICS_CALL(Internal_DrawMeshTR),
    GRAPHICS_CALL(Internal_DrawMeshMatrix),
    GRAPHICS_CALL(INTERNAL_CALL_Internal_DrawMeshNow1),
    GRAPHICS_CALL(INTERNAL_CALL_Internal_DrawMeshNow2),
    GRAPHICS_CALL(DrawProcedural),
    GRAPHICS_CALL(DrawProceduralIndirect),
    GRAPHICS_CALL(Blit),
    GRAPHICS_CALL(Internal_BlitMaterial),
    GRAPHICS_CALL(Internal_BlitMultiTap),
    GRAPHICS_CALL(Internal_SetRT),
    GRAPHICS_CALL(Internal_SetRTBuffer),
    GRAPHICS_CALL(Internal_SetRTBuffers),
    GRAPHICS_CALL(GetActiveColorBuffer),
    GRAPHICS_CALL(GetActiveDepthBuffer),
    GRAPHICS_CALL(ClearRandomWriteTargets),
    GRAPHICS_CALL(Internal_SetRandomWriteTargetRT),
    GRAPHICS_CALL(Internal_SetRandomWriteTargetBuffer),
    GRAPHICS_CALL(SetupVertexLights),
};
#undef GRAPHICS_CALL
}  // namespace

void RegisterGraphicsInternalCalls()
{
    RegisterInternalCalls(kGraphicsCalls);
}
