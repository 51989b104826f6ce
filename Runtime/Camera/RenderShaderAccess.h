#pragma once
// What the render loops need of a shader at run time: its subshaders, their passes' light modes
// and required options, and applying a pass of a material. The runtime shader provides it; until
// one is installed no shader has a subshader and nothing is drawn.
class ChannelAssigns;
class Material;
class Shader;
class ShaderPass;

class RenderShaderAccess
{
public:
    virtual ~RenderShaderAccess() = default;
    // Subshader indices, -1 when the shader has none of that kind.
    virtual int GetActiveSubShaderIndex(const Shader& shader) const = 0;
    virtual int GetForwardSubShaderIndex(const Shader& shader) const = 0;
    virtual int GetVertexLitSubShaderIndex(const Shader& shader, bool lightmapped) const = 0;
    virtual int GetDeferredSubShaderIndex(const Shader& shader) const { return -1; }
    virtual int GetPassCount(const Shader& shader, int subShader) const = 0;
    // The pass's light mode (ShaderLightMode) and required-options mask (bit 0 soft vegetation).
    virtual int GetPassLightMode(const Shader& shader, int subShader, int pass) const = 0;
    virtual int GetPassRequirements(const Shader& shader, int subShader, int pass) const = 0;
    // Whether the subshader's additive pass has variants that receive shadows.
    virtual bool ForwardAddReceivesShadows(const Shader& shader, int subShader) const { return false; }
    // The pass with its render state, or null when unknown (the loops then keep their most
    // conservative order).
    virtual const ShaderPass* GetPass(const Shader& shader, int subShader, int pass) const { return nullptr; }
    // Sets the pass on the device; the channel bindings to draw with, or null when it cannot draw.
    virtual const ChannelAssigns* ApplyPass(Material& material, const Shader& shader, int subShader, int pass) = 0;
};

// Null until the runtime shader installs itself.
RenderShaderAccess* GetRenderShaderAccess();
void SetRenderShaderAccess(RenderShaderAccess* access);
