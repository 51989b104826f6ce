// Internal calls of KorvaEngine.GL: the device's immediate mode, matrices, clears and state.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include <mono/metadata/object.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MatrixStack.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The three stacks move in step: PushMatrix pushes one matrix on each and PopMatrix pops one from
// each, so their depths stay equal. Code that pushed or popped a single stack would pair a view
// with the wrong world or projection.
struct MatrixStacks
{
    MatrixStack view, world, projection;
};

// Built at the first call and then shared for the life of the process, so a push made in one
// script call is still there for a pop made in a later one.
MatrixStacks& Stacks()
{
    static MatrixStacks stacks;
    return stacks;
}

// The matrix has static storage, so the pointer that GetPtr() hands to the device stays valid
// after the calling binding returns.
const Matrix4x4f& Identity()
{
    static const Matrix4x4f identity = Matrix4x4f().SetIdentity();
    return identity;
}

GfxDevice& Device()
{
    return GetGfxDevice();
}

void Vertex3(float x, float y, float z) { Device().ImmediateVertex(x, y, z); }
void INTERNAL_CALL_Vertex(const Vector3f* v) { Device().ImmediateVertex(v->x, v->y, v->z); }
void INTERNAL_CALL_Color(const ColorRGBAf* c) { Device().ImmediateColor(c->r, c->g, c->b, c->a); }
void INTERNAL_CALL_TexCoord(const Vector3f* v) { Device().ImmediateTexCoordAll(v->x, v->y, v->z); }
// The two-component forms fill the third coordinate with 0, so TexCoord2(0.5, 1) sends the same
// values as TexCoord3(0.5, 1, 0).
void TexCoord2(float x, float y) { Device().ImmediateTexCoordAll(x, y, 0.0f); }
void TexCoord3(float x, float y, float z) { Device().ImmediateTexCoordAll(x, y, z); }
void MultiTexCoord2(int unit, float x, float y) { Device().ImmediateTexCoord(unit, x, y, 0.0f); }
void MultiTexCoord3(int unit, float x, float y, float z) { Device().ImmediateTexCoord(unit, x, y, z); }
void INTERNAL_CALL_MultiTexCoord(int unit, const Vector3f* v) { Device().ImmediateTexCoord(unit, v->x, v->y, v->z); }

// Maps the script's mode number to the device's primitive type. Just 1, 4, 5 and 7 are accepted.
void Begin(int mode)
{
    GfxPrimitiveType primitive;
    switch (mode)
    {
    case 1: primitive = kPrimitiveLines; break;
    case 4: primitive = kPrimitiveTriangles; break;
    case 5: primitive = kPrimitiveTriangleStrip; break;
    case 7: primitive = kPrimitiveQuads; break;
    // The primitive has no value on this path, so the raise must leave the function before
    // ImmediateBegin is reached.
    default: RaiseKorvaException("Invalid mode for GL.Begin");
    }
    Device().ImmediateBegin(primitive);
}

void End() { Device().ImmediateEnd(); }

// Orthographic over the box with near -1 and far 100 and an identity view. The OpenGL ES
// devices need no half-pixel shift.
void LoadOrthoBox(float left, float right, float bottom, float top)
{
    Matrix4x4f projection;
    projection.SetOrtho(left, right, bottom, top, -1.0f, 100.0f);
    Device().SetProjectionMatrix(projection);
    // The view is replaced as well as the projection, so the vertices that follow are placed in
    // the box and not relative to a camera. A caller that wants the old matrices back has to
    // bracket the call with PushMatrix and PopMatrix.
    Device().SetViewMatrix(Identity().GetPtr());
}

// With the unit box, (0, 0) is the lower left corner of the viewport and (0.5, 0.5) its centre,
// whatever its size in pixels.
void LoadOrtho() { LoadOrthoBox(0.0f, 1.0f, 0.0f, 1.0f); }

void LoadPixelMatrix()
{
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    // Without a current camera there is no pixel rect to fit, and the matrices stay as they were.
    if (camera == nullptr)
        return;
    const Rectf rect = camera->GetPixelRect(true);
    // The box takes edges, not sizes: a rect with x 100 and width 200 gives left 100 and right
    // 300.
    LoadOrthoBox(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height);
}

void LoadPixelMatrixArgs(float left, float right, float bottom, float top) { LoadOrthoBox(left, right, bottom, top); }

void INTERNAL_CALL_Viewport(const Rectf* rect)
{
    // The camera's rounding, which also keeps a script's NaN, negative or huge values in range.
    RectInt viewport = RectfToRectInt(*rect);
    GfxDevice& device = Device();
    // The screen of a device that draws upside down counts its rows from the top.
    if (device.GetInvertProjectionMatrix() && RenderTexture::GetActive() == nullptr)
    {
        // Turns a distance from the bottom into one from the top: in a window 960 high, y 100 with
        // height 200 becomes 960 - 300 = 660. The sum is done in 64 bits because y + height can
        // exceed an int.
        const int64_t flipped = int64_t(GetRenderManager().GetWindowRect().height) - (int64_t(viewport.y) + viewport.height);
        // The 64-bit result may lie outside int, so it is clamped before the narrowing cast.
        viewport.y = int(std::clamp<int64_t>(flipped, INT_MIN, INT_MAX));
    }
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void INTERNAL_CALL_LoadProjectionMatrix(const Matrix4x4f* matrix) { Device().SetProjectionMatrix(*matrix); }
void LoadIdentity() { Device().SetViewMatrix(Identity().GetPtr()); }
void INTERNAL_get_modelview(Matrix4x4f* matrix) { Device().GetMatrix(matrix->GetPtr()); }
void INTERNAL_set_modelview(const Matrix4x4f* matrix) { Device().SetViewMatrix(matrix->GetPtr()); }
// Despite its name this multiplies nothing here: the matrix is handed to the device as the world
// matrix, apart from the view that LoadIdentity and the modelview setter write.
void INTERNAL_CALL_MultMatrix(const Matrix4x4f* matrix) { Device().SetWorldMatrix(matrix->GetPtr()); }

void PushMatrix()
{
    GfxDevice& device = Device();
    MatrixStacks& stacks = Stacks();
    Matrix4x4f view, world;
    // The device hands out view and world as pointers to 16 floats, so they are copied into
    // matrices of our own before being pushed.
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, view.GetPtr());
    std::copy(device.GetWorldMatrix(), device.GetWorldMatrix() + 16, world.GetPtr());
    stacks.view.Push(view);
    stacks.world.Push(world);
    stacks.projection.Push(device.GetProjectionMatrix());
}

// An unbalanced pop leaves each stack at its base and sets what the base slot holds: the
// identity, or what the outermost push saved.
void PopMatrix()
{
    GfxDevice& device = Device();
    MatrixStacks& stacks = Stacks();
    // All three pops come before the reads below, since GetMatrix() then gives the slot that the
    // matching push filled.
    stacks.world.Pop();
    stacks.view.Pop();
    stacks.projection.Pop();
    device.SetViewMatrix(stacks.view.GetMatrix().GetPtr());
    device.SetWorldMatrix(stacks.world.GetMatrix().GetPtr());
    device.SetProjectionMatrix(stacks.projection.GetMatrix());
}

Matrix4x4f INTERNAL_CALL_GetGPUProjectionMatrix(const Matrix4x4f* projection, mono_bool renderIntoTexture)
{
    return GetGPUProjectionMatrix(Device(), *projection, renderIntoTexture != 0);
}

mono_bool get_wireframe() { return Device().GetWireframe(); }
void set_wireframe(mono_bool wireframe) { Device().SetWireframe(wireframe != 0); }
void SetRevertBackfacing(mono_bool revert) { Device().SetUserBackfaceMode(revert != 0); }

void INTERNAL_CALL_Internal_Clear(mono_bool clearDepth, mono_bool clearColor, const ColorRGBAf* color, float depth)
{
    // Stencil has no switch of its own: it is cleared together with depth, to the 0 passed below.
    // With both arguments false the flags are 0.
    const int flags = (clearColor != 0 ? kGfxClearColor : 0) | (clearDepth != 0 ? kGfxClearDepth | kGfxClearStencil : 0);
    // The colour is read even when clearColor is false, so the pointer must be valid in either
    // case.
    const float rgba[4] = {color->r, color->g, color->b, color->a};
    Device().Clear(flags, rgba, depth, 0);
}

void ClearWithSkybox(mono_bool clearDepth, MonoObject* cameraObject)
{
    if (Camera* camera = ManagedWrapperToNative<Camera>(cameraObject))
        camera->ClearWithSkybox(clearDepth != 0);
}

// The push and pop carry the view, world and projection matrices across the device's invalidation:
// PopMatrix sets them again afterwards. The stacks end at the depth they had before.
void InvalidateState()
{
    PushMatrix();
    Device().InvalidateState();
    PopMatrix();
}

void IssuePluginEvent(int eventID) { Device().IssuePluginEvent(eventID); }

// The function's own name becomes the managed method name, for example "KorvaEngine.GL::Begin", so
// renaming a function here also changes the name it is bound to.
#define GL_CALL(name) KORVA_ICALL("KorvaEngine.GL::" #name, name)
const InternalCall kGLCalls[] = {
    GL_CALL(Vertex3),
    GL_CALL(INTERNAL_CALL_Vertex),
    GL_CALL(INTERNAL_CALL_Color),
    GL_CALL(INTERNAL_CALL_TexCoord),
    GL_CALL(TexCoord2),
    GL_CALL(TexCoord3),
    GL_CALL(MultiTexCoord2),
    GL_CALL(MultiTexCoord3),
    GL_CALL(INTERNAL_CALL_MultiTexCoord),
    GL_CALL(Begin),
    GL_CALL(End),
    GL_CALL(LoadOrtho),
    GL_CALL(LoadPixelMatrix),
    GL_CALL(LoadPixelMatrixArgs),
    GL_CALL(INTERNAL_CALL_Viewport),
    GL_CALL(INTERNAL_CALL_LoadProjectionMatrix),
    GL_CALL(LoadIdentity),
    GL_CALL(INTERNAL_get_modelview),
    GL_CALL(INTERNAL_set_modelview),
    GL_CALL(INTERNAL_CALL_MultMatrix),
    GL_CALL(PushMatrix),
    GL_CALL(PopMatrix),
    GL_CALL(INTERNAL_CALL_GetGPUProjectionMatrix),
    GL_CALL(get_wireframe),
    GL_CALL(set_wireframe),
    GL_CALL(SetRevertBackfacing),
    GL_CALL(INTERNAL_CALL_Internal_Clear),
    GL_CALL(ClearWithSkybox),
    GL_CALL(InvalidateState),
    GL_CALL(IssuePluginEvent),
};
#undef GL_CALL
}  // namespace

void RegisterGLInternalCalls()
{
    // The table is passed without a count, so a new entry in it needs no other change here.
    RegisterInternalCalls(kGLCalls);
}
