/*
 * Checks loaded compute kernels against fixed table sizes, then creates device programs,
 * per-kernel binding tables and one CPU block that holds the constant buffers back to back.
 * AwakeFromLoad drives this: the layout is checked before the tables are filled, so
 * CreateRuntimeData needs no size checks of its own. The setters write only into the CPU block and
 * the tables, and DispatchComputeShader hands both to the device. A dirty mask with one bit per
 * constant buffer links SetValueParam to the next dispatch that binds the buffer.
 */
#include "Runtime/Shaders/ComputeShader.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(ComputeShader, false)
IMPLEMENT_OBJECT_SERIALIZE(ComputeShader)

namespace
{
// Bind points and samplers share one 32-bit word in the sampler table; outputs use bit 31.
const int kMaxBindPoint = 0xFFFF;
// The largest constant buffer a device offers.
const int kMaxConstantBufferSize = 65536;
// Set in an output's bind-point word while a texture rather than a buffer is bound there. Valid
// bind points end at 65535, so the bit cannot collide with one: point 2 holding a texture reads
// 0x80000002.
const UInt32 kOutputIsTexture = 0x80000000u;

bool IsValidBindPoint(int bindPoint)
{
    return bindPoint >= 0 && bindPoint <= kMaxBindPoint;
}

// Gives the first reason a binding list cannot be used, as static text, or null. Sixteen entries
// pass and seventeen fail, which keeps the index loops of CreateRuntimeData inside their arrays.
const char* FindResourceError(const std::vector<ComputeShaderResource>& resources)
{
    if (resources.size() > size_t(ComputeShader::kMaxBindings))
        return "more than 16 bindings of one kind in a kernel";
    for (const ComputeShaderResource& resource : resources)
    {
        if (!IsValidBindPoint(resource.bindPoint))
            return "a bind point outside 0 to 65535";
    }
    return nullptr;
}
}

ComputeShader::~ComputeShader()
{
    DestroyRuntimeData();
}

void ComputeShader::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Programs from an earlier wake are destroyed first, since CreateRuntimeData overwrites their
    // handles.
    DestroyRuntimeData();
    if (const char* error = FindLayoutError())
    {
        ErrorString(FormatString("Compute shader '%s' cannot be used: %s", GetName(), error));
        // With both lists empty FindKernel returns -1 and the setters return early, because no
        // bindings or constant data exist.
        m_Kernels.clear();
        m_ConstantBuffers.clear();
        return;
    }
    CreateRuntimeData();
}

const char* ComputeShader::FindLayoutError() const
{
    // The limit matches the fixed arrays of handles, sizes and offsets, and keeps each buffer's
    // bit inside the 32-bit dirty mask.
    if (m_ConstantBuffers.size() > size_t(kMaxBindings))
        return "more than 16 constant buffers";
    for (const ComputeShaderCB& buffer : m_ConstantBuffers)
    {
        // With at most 16 buffers of 65536 bytes, the running offset in CreateRuntimeData peaks at
        // 1048576 and cannot overflow an int.
        if (buffer.byteSize < 0 || buffer.byteSize > kMaxConstantBufferSize)
            return "a constant buffer size outside 0 to 65536";
        for (const ComputeShaderParam& param : buffer.params)
        {
            // Only negative numbers are refused here. Whether a value fits its buffer is decided
            // in SetValueParam, where the byte count is known.
            if (param.offset < 0 || param.arraySize < 0 || param.rowCount < 0 || param.colCount < 0)
                return "a negative parameter offset or size";
        }
    }
    for (const ComputeShaderKernel& kernel : m_Kernels)
    {
        for (const auto* resources : {&kernel.cbs, &kernel.textures, &kernel.inBuffers, &kernel.outBuffers})
        {
            if (const char* error = FindResourceError(*resources))
                return error;
        }
        if (kernel.builtinSamplers.size() > size_t(kMaxBindings))
            return "more than 16 bindings of one kind in a kernel";
        for (const ComputeShaderBuiltinSampler& sampler : kernel.builtinSamplers)
        {
            // Both numbers must fit in 16 bits, because CreateRuntimeData packs them into one word
            // with a shift of 16.
            if (!IsValidBindPoint(sampler.bindPoint) || sampler.sampler < 0 || sampler.sampler > kMaxBindPoint)
                return "a bind point outside 0 to 65535";
        }
    }
    return nullptr;
}

void ComputeShader::CreateRuntimeData()
{
    GfxDevice& device = GetGfxDevice();
    m_KernelBindings.assign(m_Kernels.size(), KernelBindings{});
    for (size_t k = 0; k < m_Kernels.size(); ++k)
    {
        const ComputeShaderKernel& kernel = m_Kernels[k];
        KernelBindings& bindings = m_KernelBindings[k];
        bindings.program = device.CreateComputeProgram(kernel.code.data(), kernel.code.size());
        // -1 marks a constant buffer the kernel does not use. Zero would not do, being a valid
        // bind point.
        std::fill(std::begin(bindings.cbBindPoints), std::end(bindings.cbBindPoints), -1);
        for (const ComputeShaderResource& used : kernel.cbs)
        {
            // Kernels refer to constant buffers by name, while the table is indexed by position in
            // m_ConstantBuffers. The first match wins, and a name without a match is skipped.
            for (size_t i = 0; i < m_ConstantBuffers.size(); ++i)
            {
                if (m_ConstantBuffers[i].name == used.name)
                {
                    bindings.cbBindPoints[i] = used.bindPoint;
                    break;
                }
            }
        }
        for (size_t i = 0; i < kernel.textures.size(); ++i)
            bindings.textureBindPoints[i] = kernel.textures[i].bindPoint;
        // Bind point in the low half, sampler in the high half: point 3 with sampler 2 gives
        // 0x00020003.
        for (size_t i = 0; i < kernel.builtinSamplers.size(); ++i)
            bindings.samplers[i] = UInt32(kernel.builtinSamplers[i].bindPoint) | (UInt32(kernel.builtinSamplers[i].sampler) << 16);
        for (size_t i = 0; i < kernel.inBuffers.size(); ++i)
            bindings.inputBindPoints[i] = kernel.inBuffers[i].bindPoint;
        for (size_t i = 0; i < kernel.outBuffers.size(); ++i)
            bindings.outputBindPoints[i] = UInt32(kernel.outBuffers[i].bindPoint);
    }

    int offset = 0;
    // Buffers lie end to end in one block: sizes 64, 32 and 16 give offsets 0, 64 and 96 and a
    // block of 112 bytes.
    for (size_t i = 0; i < m_ConstantBuffers.size(); ++i)
    {
        m_ConstantBufferSizes[i] = m_ConstantBuffers[i].byteSize;
        m_ConstantBufferOffsets[i] = offset;
        offset += m_ConstantBuffers[i].byteSize;
    }
    m_ConstantData.assign(size_t(offset), 0);
    m_DirtyMask = 0;
    device.CreateComputeConstantBuffers(int(m_ConstantBuffers.size()), m_ConstantBufferSizes, m_ConstantBufferHandles);
}

void ComputeShader::DestroyRuntimeData()
{
    if (m_KernelBindings.empty() && m_ConstantData.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    for (KernelBindings& bindings : m_KernelBindings)
        device.DestroyComputeProgram(bindings.program);
    m_KernelBindings.clear();
    device.DestroyComputeConstantBuffers(int(m_ConstantBuffers.size()), m_ConstantBufferHandles);
    std::fill(std::begin(m_ConstantBufferHandles), std::end(m_ConstantBufferHandles), 0);
    m_ConstantData.clear();
    m_DirtyMask = 0;
}

int ComputeShader::FindKernel(FastPropertyName name) const
{
    for (size_t i = 0; i < m_Kernels.size(); ++i)
    {
        if (m_Kernels[i].name == name)
            return int(i);
    }
    // The texture and buffer setters return on a negative index, so this result can be passed
    // straight to them.
    return -1;
}

void ComputeShader::SetValueParam(FastPropertyName name, const void* bytes, int byteCount)
{
    if (bytes == nullptr || byteCount < 0 || m_ConstantData.empty())
        return;
    // There is no break after a match: the same name may occur in several constant buffers, and
    // each holds its own copy of the value.
    for (size_t i = 0; i < m_ConstantBuffers.size(); ++i)
    {
        const int byteSize = m_ConstantBuffers[i].byteSize;
        for (const ComputeShaderParam& param : m_ConstantBuffers[i].params)
        {
            if (param.name != name)
                continue;
            // The sum is taken in 64 bits so that a large offset cannot wrap. In a 64-byte buffer,
            // 16 bytes at offset 48 fit exactly; at offset 52 they would end at 68, so the call
            // returns and copies already made in earlier buffers stay.
            if (param.offset >= byteSize || int64_t(param.offset) + byteCount > byteSize)
                return;
            std::memcpy(m_ConstantData.data() + m_ConstantBufferOffsets[i] + param.offset, bytes, size_t(byteCount));
            m_DirtyMask |= 1u << i;
        }
    }
}

void ComputeShader::SetTextureParam(int kernelIndex, FastPropertyName name, TextureID texture)
{
    // The index is checked against m_KernelBindings, which is empty until the run-time state has
    // been created.
    if (kernelIndex < 0 || size_t(kernelIndex) >= m_KernelBindings.size())
        return;
    const ComputeShaderKernel& kernel = m_Kernels[kernelIndex];
    KernelBindings& bindings = m_KernelBindings[kernelIndex];
    for (size_t i = 0; i < kernel.textures.size(); ++i)
    {
        if (kernel.textures[i].name == name)
        {
            bindings.textures[i] = texture;
            break;
        }
    }
    for (size_t i = 0; i < kernel.outBuffers.size(); ++i)
    {
        if (kernel.outBuffers[i].name == name)
        {
            bindings.outputTextures[i] = texture;
            // The later call decides what the slot holds: SetBufferParam clears this bit again.
            bindings.outputBindPoints[i] |= kOutputIsTexture;
            break;
        }
    }
}

void ComputeShader::SetBufferParam(int kernelIndex, FastPropertyName name, int bufferHandle)
{
    if (kernelIndex < 0 || size_t(kernelIndex) >= m_KernelBindings.size())
        return;
    const ComputeShaderKernel& kernel = m_Kernels[kernelIndex];
    KernelBindings& bindings = m_KernelBindings[kernelIndex];
    for (size_t i = 0; i < kernel.inBuffers.size(); ++i)
    {
        if (kernel.inBuffers[i].name == name)
        {
            bindings.inputBuffers[i] = bufferHandle;
            break;
        }
    }
    for (size_t i = 0; i < kernel.outBuffers.size(); ++i)
    {
        if (kernel.outBuffers[i].name == name)
        {
            bindings.outputBuffers[i] = bufferHandle;
            bindings.outputBindPoints[i] &= ~kOutputIsTexture;
            break;
        }
    }
}

void ComputeShader::DispatchComputeShader(int kernelIndex, int threadGroupsX, int threadGroupsY, int threadGroupsZ)
{
    if (!gGraphicsCaps.hasComputeShaders)
    {
        ErrorString("Platform does not support compute shaders");
        return;
    }
    if (kernelIndex < 0 || size_t(kernelIndex) >= m_KernelBindings.size())
        return;
    const ComputeShaderKernel& kernel = m_Kernels[kernelIndex];
    KernelBindings& bindings = m_KernelBindings[kernelIndex];
    GfxDevice& device = GetGfxDevice();
    device.SetComputeConstantBuffers(int(m_ConstantBuffers.size()), m_ConstantBufferHandles, m_DirtyMask,
                                     int(m_ConstantData.size()), m_ConstantData.data(), m_ConstantBufferSizes,
                                     m_ConstantBufferOffsets, bindings.cbBindPoints);
    device.SetComputeResources(int(kernel.textures.size()), bindings.textureBindPoints, bindings.textures,
                               int(kernel.builtinSamplers.size()), bindings.samplers, int(kernel.inBuffers.size()),
                               bindings.inputBindPoints, bindings.inputBuffers, int(kernel.outBuffers.size()),
                               bindings.outputBindPoints, bindings.outputBuffers, bindings.outputTextures);
    device.DispatchComputeProgram(bindings.program, threadGroupsX, threadGroupsY, threadGroupsZ);
    // Only buffers this kernel binds count as sent. With buffers 0 and 1 dirty (mask 3) and a
    // kernel that binds just buffer 0, the mask becomes 2, and buffer 1 stays due for a kernel
    // that uses it.
    for (size_t i = 0; i < m_ConstantBuffers.size(); ++i)
    {
        if (bindings.cbBindPoints[i] != -1)
            m_DirtyMask &= ~(1u << i);
    }
}
