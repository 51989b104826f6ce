// Internal calls of KorvaEngine.Gizmos. The player draws no gizmos: the drawing calls accept
// anything and draw nothing, the colour reads white and the matrix the identity.
#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

namespace
{
// Backs the managed gizmo calls with stubs, so that scripts which use them still find a native
// function in the player. The drawing functions and both setters never read their arguments, while
// the two getters write a constant through the pointer they are given. The table pairs each stub
// with its managed name, and RegisterGizmosInternalCalls hands that table to the engine's
// registration.
void INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*) {}
void INTERNAL_CALL_DrawWireSphere(const Vector3f*, float) {}
void INTERNAL_CALL_DrawSphere(const Vector3f*, float) {}
void INTERNAL_CALL_DrawWireCube(const Vector3f*, const Vector3f*) {}
void INTERNAL_CALL_DrawCube(const Vector3f*, const Vector3f*) {}
void INTERNAL_CALL_DrawIcon(const Vector3f*, MonoString*, mono_bool) {}
void INTERNAL_CALL_DrawGUITexture(const Rectf*, MonoObject*, int, int, int, int, MonoObject*) {}
void INTERNAL_CALL_DrawFrustum(const Vector3f*, float, float, float, float) {}
// Not a stored value: a colour set earlier is not remembered, and the caller must supply the
// storage written to.
void INTERNAL_get_color(ColorRGBAf* color) { *color = ColorRGBAf(1, 1, 1, 1); }
void INTERNAL_set_color(const ColorRGBAf*) {}
void INTERNAL_get_matrix(Matrix4x4f* matrix) { matrix->SetIdentity(); }
void INTERNAL_set_matrix(const Matrix4x4f*) {}

// Spells each name once as text and once as function, so renaming a stub also changes the managed
// name it answers to.
#define GIZMOS_CALL(name) KORVA_ICALL("KorvaEngine.Gizmos::" #name, name)
const InternalCall kGizmosCalls[] = {
    GIZMOS_CALL(INTERNAL_CALL_DrawLine),
    GIZMOS_CALL(INTERNAL_CALL_DrawWireSphere),
    GIZMOS_CALL(INTERNAL_CALL_DrawSphere),
    GIZMOS_CALL(INTERNAL_CALL_DrawWireCube),
    GIZMOS_CALL(INTERNAL_CALL_DrawCube),
    GIZMOS_CALL(INTERNAL_CALL_DrawIcon),
    GIZMOS_CALL(INTERNAL_CALL_DrawGUITexture),
    GIZMOS_CALL(INTERNAL_CALL_DrawFrustum),
    GIZMOS_CALL(INTERNAL_get_color),
    GIZMOS_CALL(INTERNAL_set_color),
    GIZMOS_CALL(INTERNAL_get_matrix),
    GIZMOS_CALL(INTERNAL_set_matrix),
};
#undef GIZMOS_CALL
}  // namespace

void RegisterGizmosInternalCalls()
{
    RegisterInternalCalls(kGizmosCalls);
}
