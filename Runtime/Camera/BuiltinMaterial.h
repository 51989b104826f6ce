#pragma once
// The materials rendering makes for its built-in shaders: created on first use with hide flags
// 13 and kept for the process.
class Material;

// The material of the built-in shader file (for example "Internal-Halo.shader"), cached by
// instance ID in materialID; null while the shader is not among the built-in resources.
Material* GetBuiltinShaderMaterial(const char* shaderFile, int& materialID);
