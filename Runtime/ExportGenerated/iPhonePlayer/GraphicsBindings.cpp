// Internal calls of KorvaEngine.Graphics: queued and immediate mesh draws, blits, render targets
// and vertex lights.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/ImageFilters.h"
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
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// KorvaEngine.Internal_DrawMeshTRArguments and Internal_DrawMeshMatrixArguments.
struct DrawMeshTRArguments
{
    // The fields are read straight from the managed struct, so order and sizes must match it:
    // rotation comes before position, and the two flags are 32-bit integers, not bools.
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
    // Takes the place of rotation and position in the struct above; the fields around it keep the
    // same order.
    Matrix4x4f matrix;
    int32_t castShadows;
    int32_t receiveShadows;
};

void QueueMesh(const Matrix4x4f& matrix, int layer, int submesh, bool castShadows, bool receiveShadows,
               MonoObject* properties, MonoObject* material, MonoObject* mesh, MonoObject* camera)
{
    // The material travels as an instance ID while the mesh is passed as a native pointer. The
    // flags and submesh index are fixed at this point for the later draw.
    auto* renderer = new IntermediateRenderer(matrix, ManagedWrapperToNative<Mesh>(mesh), GetManagedObjectInstanceID(material),
                                              layer, castShadows, receiveShadows, submesh);
    // A copy: later changes to the script's block do not reach the queued draw.
    if (const MaterialPropertyBlock* block = GetManagedPropertyBlock(properties))
        renderer->SetCustomProperties(block);
    // The renderer is handed over here and not deleted by this function. Its properties are set
    // beforehand, so it is complete once it is queued.
    AddIntermediateRenderer(renderer, ManagedWrapperToNative<Camera>(camera));
}

void Internal_DrawMeshTR(const DrawMeshTRArguments* arguments, MonoObject* properties, MonoObject* material,
                         MonoObject* mesh, MonoObject* camera)
{
    // Builds the matrix from translation and rotation alone, so a mesh queued this way carries no
    // scale; a scaled one has to come through Internal_DrawMeshMatrix.
    Matrix4x4f matrix;
    matrix.SetTR(arguments->position, arguments->rotation);
    QueueMesh(matrix, arguments->layer, arguments->submeshIndex, arguments->castShadows != 0, arguments->receiveShadows != 0,
              properties, material, mesh, camera);
}

void Internal_DrawMeshMatrix(const DrawMeshMatrixArguments* arguments, MonoObject* properties, MonoObject* material,
                             MonoObject* mesh, MonoObject* camera)
{
    // The caller's matrix is used as given, scale included. From here on both entry points share
    // QueueMesh.
    QueueMesh(arguments->matrix, arguments->layer, arguments->submeshIndex, arguments->castShadows != 0,
              arguments->receiveShadows != 0, properties, material, mesh, camera);
}

// KorvaEngine.InternalDrawTextureArguments.
struct DrawTextureArguments
{
    // Mirrors the managed struct field by field, so the order is fixed. Texture and material are
    // managed references and must be turned into native objects before use, and the colour is four
    // bytes rather than four floats.
    Rectf screenRect;
    MonoObject* texture;
    Rectf sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    ColorRGBA32 color;
    MonoObject* material;
};

// Screen-space texture in the current matrices' GUI coordinates; a null material draws with the
// GUI texture material.
void DrawTexture(const DrawTextureArguments* arguments)
{
    DrawGUITexture(arguments->screenRect, ManagedWrapperToNative<Texture>(arguments->texture), arguments->sourceRect,
                   arguments->leftBorder, arguments->rightBorder, arguments->topBorder, arguments->bottomBorder,
                   arguments->color, ManagedWrapperToNative<Material>(arguments->material));
}

// The scale kind of a world matrix, as the device's normal handling wants it.
int TransformTypeOf(const Matrix4x4f& matrix)
{
    // Each column of the upper 3x3 part is where a unit axis lands, so its length is the scale
    // along that axis, whatever the rotation.
    const float x = Magnitude(Vector3f(matrix.Get(0, 0), matrix.Get(1, 0), matrix.Get(2, 0)));
    const float y = Magnitude(Vector3f(matrix.Get(0, 1), matrix.Get(1, 1), matrix.Get(2, 1)));
    const float z = Magnitude(Vector3f(matrix.Get(0, 2), matrix.Get(1, 2), matrix.Get(2, 2)));
    // Absorbs rounding: a pure rotation rarely gives column lengths of exactly 1.
    constexpr float kEpsilon = 1e-5f;
    int type = kNoScaleTransform;
    // Comparing x with y and y with z covers all three axes. Scale (1, 2, 1) is non-uniform; (2,
    // 2, 2) passes this test and is caught as uniform by the next one.
    if (std::fabs(x - y) > kEpsilon || std::fabs(y - z) > kEpsilon)
        type = kNonUniformScaleTransform;
    else if (std::fabs(x - 1.0f) > kEpsilon)
        type = kUniformScaleTransform;
    // Lengths cannot show mirroring, but the determinant's sign does. Scale (-1, 1, 1) has lengths
    // of 1 and determinant -1, so it gives the no-scale kind with the odd-negative flag added.
    // Scale (-1, -1, 1) has determinant 1 and gets no flag.
    if (matrix.GetDeterminant() < 0.0f)
        type |= kOddNegativeScaleTransform;
    return type;
}

// Draws the submesh (every submesh for -1) with the pass that Material.SetPass set up last,
// seen by the current camera.
void DrawMeshNow(MonoObject* meshObject, const Matrix4x4f& matrix, int transformType, int materialIndex)
{
    // Immediate drawing takes no material of its own: the shader and the vertex channels both come
    // from this record of the last pass.
    const LastSetPass& last = GetLastSetPass();
    // Looked up by ID rather than by a kept pointer, so a shader that no longer exists is noticed
    // here and the draw is refused with a logged error.
    if (PPtr<Shader>::FromInstanceID(last.shaderInstanceID).Get() == nullptr)
    {
        ErrorString("DrawMesh requires material.SetPass before!");
        return;
    }
    // Raises for a missing mesh. This comes before any device state is changed, because a raise
    // would skip the restore at the end.
    Mesh& mesh = *ManagedWrapperToNativeOrThrow<Mesh>(meshObject);
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f savedView, savedWorld;
    // The values are copied, not the pointers, since the device's matrices are about to be
    // overwritten and must be put back afterwards.
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, savedView.GetPtr());
    std::copy(device.GetWorldMatrix(), device.GetWorldMatrix() + 16, savedWorld.GetPtr());
    // Without a current camera the device's present view matrix stays in use.
    if (const Camera* camera = GetRenderManager().GetCurrentCamera())
        device.SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
    // The transform type goes with the matrix, so a caller must pass the kind that really fits it.
    ApplyWorldMatrixAndType(matrix, transformType);
    // The buffer is requested for the channels the pass reads. If there is none, nothing is drawn,
    // but the matrices are still restored.
    if (VBO* vbo = mesh.GetSharedVBO(last.channels.GetSourceMap()))
    {
        const int count = mesh.GetSubMeshCount();
        const int first = materialIndex < 0 ? 0 : materialIndex;
        // The range is half open and capped at the submesh count. With 5 submeshes, index -1 gives
        // 0 to 5, index 2 gives 2 to 3, and index 7 gives an empty range, so an index that is too
        // high draws nothing and logs nothing.
        const int end = materialIndex < 0 ? count : std::min(materialIndex + 1, count);
        for (int i = first; i < end; ++i)
        {
            const SubMesh& submesh = mesh.GetSubMesh(i);
            // Each submesh is a slice of the shared buffer: its indices start at a byte offset,
            // and the vertex range tells the device which vertices they use.
            vbo->Draw(last.channels, submesh.firstByte, int(submesh.indexCount), submesh.topology, int(submesh.firstVertex),
                      int(submesh.vertexCount));
        }
    }
    // Reached whether or not anything was drawn, so later immediate drawing finds the view and
    // world matrices it had before.
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

void INTERNAL_CALL_Internal_DrawMeshNow1(MonoObject* mesh, const Vector3f* position, const Quaternionf* rotation, int materialIndex)
{
    Matrix4x4f matrix;
    matrix.SetTR(*position, *rotation);
    // Translation and rotation do not scale, so the kind is known without measuring the matrix.
    // This holds as long as the rotation is a unit quaternion.
    DrawMeshNow(mesh, matrix, kNoScaleTransform, materialIndex);
}

void INTERNAL_CALL_Internal_DrawMeshNow2(MonoObject* mesh, const Matrix4x4f* matrix, int materialIndex)
{
    // A script's matrix can hold any scale or mirroring, so its kind has to be measured.
    DrawMeshNow(mesh, *matrix, TransformTypeOf(*matrix), materialIndex);
}

void Blit(MonoObject* source, MonoObject* destination)
{
    // The variant without a material, so unlike the two below it has nothing to refuse.
    ImageFilters::BlitCopy(ManagedWrapperToNative<Texture>(source), ManagedWrapperToNative<RenderTexture>(destination));
}

void Internal_BlitMaterial(MonoObject* source, MonoObject* destination, MonoObject* materialObject, int pass, mono_bool setTarget)
{
    Material* material = ManagedWrapperToNative<Material>(materialObject);
    // The filter takes the material by reference, so a missing one must be stopped here. The blit
    // is then skipped with a logged error instead of an exception.
    if (material == nullptr)
    {
        ErrorString("Graphics.Blit: material is null");
        return;
    }
    // The pass number is handed on unchecked.
    ImageFilters::Blit(ManagedWrapperToNative<Texture>(source), ManagedWrapperToNative<RenderTexture>(destination), *material,
                       pass, setTarget != 0);
}

void Internal_BlitMultiTap(MonoObject* source, MonoObject* destination, MonoObject* materialObject, MonoArray* offsetArray)
{
    Material* material = ManagedWrapperToNative<Material>(materialObject);
    // The same refusal as in Internal_BlitMaterial, under this call's own name so the log tells
    // them apart.
    if (material == nullptr)
    {
        ErrorString("Graphics.BlitMultiTap: material is null");
        return;
    }
    // The offsets are read in place from the managed array, one Vector2 per tap, and the array's
    // length sets the number of taps.
    ImageFilters::BlitMultiTap(ManagedWrapperToNative<Texture>(source), ManagedWrapperToNative<RenderTexture>(destination),
                               *material, ManagedArrayElements<Vector2f>(offsetArray), GetManagedArrayLength(offsetArray));
}

// When no native texture comes out of the wrapper, this is the same call SetBuffers makes to
// return to the screen.
void Internal_SetRT(MonoObject* texture) { RenderTexture::SetActive(ManagedWrapperToNative<RenderTexture>(texture), -1, 0); }

// Binds one to four colour buffers with a depth buffer. All buffers are resolved and checked
// before the first device call, so a refused request leaves the current target as it was. The
// buffers must either all belong to render textures or all to the screen.
void SetBuffers(int count, const ManagedRenderBuffer* colors, const ManagedRenderBuffer* depth)
{
    // Four is the size of the local arrays below, so this check also keeps the loops inside them.
    // It catches an empty managed array as well.
    if (count < 1 || count > 4)
    {
        ErrorString("Invalid color buffer count for SetRenderTarget");
        return;
    }
    // A buffer of a texture released since it was taken names a freed surface record. One whose
    // texture is destroyed counts as the screen's below, whose surfaces are never bound.
    RenderTexture* colorTextures[4] = {};
    // Gathered over all the buffers, so that one message covers any number of released ones.
    bool released = false;
    for (int i = 0; i < count; ++i)
    {
        bool stale = false;
        colorTextures[i] = ResolveRenderBuffer(colors[i], true, stale);
        // Stale alone is not enough: a stale buffer with no texture left is treated as the
        // screen's, and only one whose texture still exists counts as released.
        released = released || (stale && colorTextures[i] != nullptr);
    }
    bool depthStale = false;
    // The depth buffer follows the same rule; the false argument marks it as depth where the
    // colour buffers pass true.
    RenderTexture* depthTexture = ResolveRenderBuffer(*depth, false, depthStale);
    released = released || (depthStale && depthTexture != nullptr);
    if (released)
    {
        ErrorString(std::string("SetRenderTarget: ") + kStaleRenderBufferMessage);
        return;
    }
    // The first colour buffer stands for the whole set later on, both in telling texture from
    // screen and in giving the size.
    RenderTexture* colorTexture = colorTextures[0];
    // Every colour buffer, not only the first: a screen buffer, or one whose texture is gone, among
    // texture buffers would have its surface record bound.
    for (int i = 0; i < count; ++i)
    {
        const bool fromTexture = colorTextures[i] != nullptr;
        // Compares each colour buffer with the one depth buffer. For colours {texture, screen} and
        // a texture depth, the first passes and the second is refused below, so a mixed set cannot
        // get through.
        if (fromTexture && depthTexture == nullptr)
        {
            ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set depth buffer "
                        "from the screen.");
            return;
        }
        if (!fromTexture && depthTexture != nullptr)
        {
            ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set color buffer "
                        "from the screen.");
            return;
        }
    }
    // After the loop all buffers are of one kind, so a first colour buffer without a texture means
    // the whole set, depth included, is the screen's.
    if (colorTexture == nullptr)
    {
        RenderTexture::SetActive(nullptr, -1, 0);
        return;
    }
    // Only the first count entries are filled, and the same count goes to the device.
    RenderSurfaceHandle surfaces[4];
    for (int i = 0; i < count; ++i)
        surfaces[i] = RenderSurfaceHandle(static_cast<RenderSurfaceBase*>(colors[i].surface));
    // Width and height are taken from the first colour texture; the sizes of the others are not
    // compared here.
    RenderTexture::SetActiveBuffers(count, surfaces, RenderSurfaceHandle(static_cast<RenderSurfaceBase*>(depth->surface)),
                                    colorTexture, colorTexture->GetWidth(), colorTexture->GetHeight(), -1, 0);
}

// One buffer is passed as an array of length 1, so it goes through the same checks.
void Internal_SetRTBuffer(const ManagedRenderBuffer* color, const ManagedRenderBuffer* depth) { SetBuffers(1, color, depth); }

void Internal_SetRTBuffers(MonoArray* colors, const ManagedRenderBuffer* depth)
{
    // The elements are structs stored inline in the managed array, so they can be read in place
    // without copying.
    SetBuffers(GetManagedArrayLength(colors), ManagedArrayElements<ManagedRenderBuffer>(colors), depth);
}

void GetActiveBuffer(ManagedRenderBuffer* buffer, bool depth)
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture* active = device.GetActiveRenderTexture();
    // With no active render texture the screen is the target, reported as instance ID 0 with a
    // null surface.
    if (active == nullptr)
    {
        *buffer = ManagedRenderBuffer{0, nullptr};
        return;
    }
    // With several colour buffers bound, only the first is reported.
    const RenderSurfaceHandle surface = depth ? device.GetActiveRenderDepthSurface() : device.GetActiveRenderColorSurface(0);
    *buffer = ManagedRenderBuffer{active->GetInstanceID(), surface.object};
}

void GetActiveColorBuffer(ManagedRenderBuffer* buffer) { GetActiveBuffer(buffer, false); }
void GetActiveDepthBuffer(ManagedRenderBuffer* buffer) { GetActiveBuffer(buffer, true); }

// The OpenGL ES devices have no random-write targets: binding and clearing change nothing.
void ClearRandomWriteTargets() {}
// Accepts any index and texture, null included, unlike the buffer variant below.
void Internal_SetRandomWriteTargetRT(int, MonoObject*) {}

// The managed ComputeBuffer: the object header, then the native buffer's address.
struct ManagedComputeBufferRecord
{
    // Must stay first, as the record is laid over the managed object by a cast.
    MonoObject header;
    ComputeBuffer* buffer;
};

void Internal_SetRandomWriteTargetBuffer(int, MonoObject* buffer)
{
    // Nothing is bound, yet a null or disposed buffer still raises, so the script's mistake shows
    // here too. The object is tested before its field is read.
    if (buffer == nullptr || reinterpret_cast<ManagedComputeBufferRecord*>(buffer)->buffer == nullptr)
        RaiseBareNullReferenceException();
}

// The leading :: picks the device-side function; without it the call would find this wrapper and
// recurse without end.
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

// The device's fixed-function lights for immediate drawing: half the scene's ambient in the
// active colour space (all four channels), then the array's living lights in order, the rest off.
void SetupVertexLights(MonoArray* lightArray)
{
    // Holds borrowed pointers for the length of this call only.
    std::vector<const Light*> lights;
    // Null entries and destroyed lights are skipped and the rest close up: {A, null, B} gives two
    // lights, A then B.
    for (int i = 0; i < GetManagedArrayLength(lightArray); ++i)
        if (const Light* light = ManagedWrapperToNative<Light>(mono_array_get(lightArray, MonoObject*, i)))
            lights.push_back(light);
    // Used when there are no render settings: black with alpha 1, which the halving turns into
    // alpha 0.5.
    ColorRGBAf ambient(0, 0, 0, 1);
    if (const RenderSettings* settings = GetRenderSettingsIfExists())
        ambient = settings->GetAmbientLightInActiveColorSpace();
    const float halved[4] = {ambient.r * 0.5f, ambient.g * 0.5f, ambient.b * 0.5f, ambient.a * 0.5f};
    GetGfxDevice().SetAmbient(halved);
    ::SetupVertexLights(int(lights.size()), lights.data());
}

// The function's name doubles as the managed name, so the functions above must keep the spelling
// the managed class declares, prefixes included.
#define GRAPHICS_CALL(name) KORVA_ICALL("KorvaEngine.Graphics::" #name, name)
const InternalCall kGraphicsCalls[] = {
    GRAPHICS_CALL(Internal_DrawMeshTR),
    GRAPHICS_CALL(Internal_DrawMeshMatrix),
    GRAPHICS_CALL(INTERNAL_CALL_Internal_DrawMeshNow1),
    GRAPHICS_CALL(INTERNAL_CALL_Internal_DrawMeshNow2),
    GRAPHICS_CALL(DrawTexture),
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
