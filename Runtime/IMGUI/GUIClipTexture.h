#pragma once
// How the immediate-mode GUI draws: textured rectangles and text meshes clipped by a rectangle
// without the device's scissor. The clip is a small alpha texture projected onto the GUI's
// coordinates through _GUIClipTextureMatrix; the GUI shaders multiply by it.
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class Material;
class Texture;
class Texture2D;
class TextMeshGenerator;
struct GUIStyle;

// 16 x 16 alpha texels, transparent on the outer ring; made and registered on first use.
Texture2D* GetGUIClipTexture();
Material* GetGUIBlendMaterial();
Material* GetGUIBlitMaterial();
Material* GetGUITextMaterial();
// Following GUI draws are clipped to rect, given in the coordinates the geometry is sent in.
void SetGUIClipRect(const Rectf& rect);
const Rectf& GetGUIClipRect();
// The clip rectangle's texture matrix (row-major meaning, stored column-major).
void CalculateGUIClipMatrix(const Rectf& rect, float matrix[16]);
// The whole texture into rect with the borders kept at their pixel size, blend material.
void DrawGUITextureWithBorders(const Rectf& rect, Texture* texture, const ColorRGBAf& color, float left, float right,
                               float top, float bottom);
// A generated text mesh in rect, with the style's current font's texture.
void DrawGUITextMesh(const GUIStyle& style, const Rectf& rect, TextMeshGenerator& generator);
