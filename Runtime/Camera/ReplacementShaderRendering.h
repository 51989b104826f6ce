#pragma once
// Renderers drawn with one replacement shader in place of their materials' shaders: every
// renderer-material pair draws each pass of the replacement subshader whose value of the tag is
// the one its own shader's active subshader gives (subshader 0 for an empty tag), grouped by
// subshader and nearest first within a group. No lights, lightmaps, shadows or batching: this is
// how the camera depth textures are drawn.
#include <string>
#include <vector>

#include "Runtime/Camera/CameraRenderLoop.h"

class Material;
class Shader;

struct ReplacementEntry
{
    float distance = 0.0f;  // larger is nearer
    int subShaderIndex = 0;
    Material* material = nullptr;
    const VisibleNode* node = nullptr;
    Shader* replacementShader = nullptr;
    int materialIndex = 0;
};

using ReplacementEntries = std::vector<ReplacementEntry>;

// Every material slot of every visible renderer, at the view-space z of its bounds' centre.
void RenderNodesWithReplacement(const VisibleNodes& nodes, Shader& replacementShader, const std::string& tag);
// The renderer-material pairs of render items, matched anew from the renderers' materials, at
// the items' sort distances.
void RenderItemsWithReplacement(const RenderItems& items, Shader& replacementShader, const std::string& tag);
// Matches one pair (a null material is the default material) and appends its entry; nothing when
// the material shader's active subshader has no value for the tag or no replacement subshader
// carries that value.
void AddReplacementEntry(ReplacementEntries& entries, Material* material, Shader& replacementShader, bool tagIsEmpty,
                         int tagID, const VisibleNode& node, int materialIndex, float distance);
// Subshader ascending, then nearest first.
void SortReplacementEntries(ReplacementEntries& entries);
void RenderReplacementEntries(const Matrix4x4f& viewMatrix, ReplacementEntries& entries);
