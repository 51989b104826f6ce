#pragma once
// The views of the six cube faces (+X, -X, +Y, -Y, +Z, -Z in face order), shared by cameras that
// render cube maps and by point-light shadow maps.
#include "Runtime/Math/Matrix4x4.h"

// The world-to-camera matrix of cube face 0..5 seen from position: the face's rotation rows
// times the translation by -position. The view looks along the face's axis.
Matrix4x4f CalculateCubeFaceViewMatrix(int face, const Vector3f& position);
