#pragma once
// Writes the device's built-in shader parameters by their names. Each name is looked up once and
// its index kept, so per-draw code pays no string comparison after the first call. Names must be
// string literals (the cache is keyed by their address).
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

// -1 when the name is not a built-in vector (or matrix) parameter.
int GetBuiltinVectorIndex(const char* name);
int GetBuiltinMatrixIndex(const char* name);
// Nothing without a device or for an unknown name.
void SetBuiltinVector(const char* name, const Vector4f& value);
void SetBuiltinMatrix(const char* name, const Matrix4x4f& value);
// Zero without a device or for an unknown name.
Vector4f GetBuiltinVector(const char* name);
