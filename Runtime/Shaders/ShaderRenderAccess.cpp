/*
 * Answers the render loops' questions about a shader's subshaders and passes, and applies a pass
 * through a material. Most queries narrow step by step from the shader to its parsed form, then to
 * a subshader, then to a pass. The private helpers turn a missing parsed shader or an index out of
 * range into null or -1, so the public methods only have to pick a neutral answer. The object
 * keeps no state, and one instance is registered for everyone.
 */
#include "Runtime/Shaders/ShaderRenderAccess.h"

#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/intshader.h"
#include "Runtime/Camera/RenderShaderAccess.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// These numbers go straight to IntShader::GetPathSubShader as its path argument, so they must keep
// agreeing with the numbering used there.
enum LightingPath
{
    kVertexLitPath = 0,
    kLightmappedVertexLitPath = 1,
    kForwardPath = 2,
    kDeferredPath = 3,
};

class ShaderRenderAccess : public RenderShaderAccess
{
public:
    int GetActiveSubShaderIndex(const Shader& shader) const override { return shader.GetActiveSubShaderIndex(); }
    int GetForwardSubShaderIndex(const Shader& shader) const override { return PathSubShader(shader, kForwardPath); }
    int GetVertexLitSubShaderIndex(const Shader& shader, bool lightmapped) const override
    {
        return PathSubShader(shader, lightmapped ? kLightmappedVertexLitPath : kVertexLitPath);
    }
    int GetDeferredSubShaderIndex(const Shader& shader) const override { return PathSubShader(shader, kDeferredPath); }
    int GetPassCount(const Shader& shader, int subShader) const override
    {
        const IntSubShader* sub = SubShader(shader, subShader);
        return sub != nullptr ? sub->GetPassCount() : 0;
    }
    int GetPassLightMode(const Shader& shader, int subShader, int pass) const override
    {
        const ShaderPass* found = Pass(shader, subShader, pass);
        return found != nullptr ? found->GetLightMode() : kLightModeAlways;
    }
    int GetPassRequirements(const Shader& shader, int subShader, int pass) const override
    {
        const ShaderPass* found = Pass(shader, subShader, pass);
        // Only the low 16 bits are passed on: requirements of 0x30001 come out as 1.
        return found != nullptr ? int(found->GetRequirements() & 0xFFFF) : 0;
    }
    bool ForwardAddReceivesShadows(const Shader& shader, int subShader) const override
    {
        const IntSubShader* sub = SubShader(shader, subShader);
        return sub != nullptr && sub->ForwardAddHasShadowVariants();
    }
    const ShaderPass* GetPass(const Shader& shader, int subShader, int pass) const override
    {
        return Pass(shader, subShader, pass);
    }
    const ChannelAssigns* ApplyPass(Material& material, const Shader& shader, int subShader, int pass) override
    {
        // SetPassWithShader takes a mutable shader, so constness is cast away; this is valid only
        // for a Shader object that was not itself created const.
        return material.SetPassWithShader(pass, const_cast<Shader&>(shader), subShader);
    }

private:
    static int PathSubShader(const Shader& shader, int path)
    {
        const IntShader* parsed = shader.GetParsedShader();
        return parsed != nullptr ? parsed->GetPathSubShader(path) : -1;
    }
    static const IntSubShader* SubShader(const Shader& shader, int index)
    {
        const IntShader* parsed = shader.GetParsedShader();
        if (parsed == nullptr || index < 0 || index >= parsed->GetSubShaderCount())
            return nullptr;
        return &parsed->GetSubShader(index);
    }
    static const ShaderPass* Pass(const Shader& shader, int subShader, int pass)
    {
        const IntSubShader* sub = SubShader(shader, subShader);
        if (sub == nullptr || pass < 0 || pass >= int(sub->GetPasses().size()))
            return nullptr;
        return sub->GetPasses()[size_t(pass)];
    }
};
}

void InstallShaderRenderAccess()
{
    // The registered pointer must outlive this call, hence static storage; calling again registers
    // the same object.
    static ShaderRenderAccess access;
    SetRenderShaderAccess(&access);
}
