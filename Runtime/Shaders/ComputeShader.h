#pragma once
// Compiled compute kernels with their constant-buffer layouts and resource bindings. The
// asset keeps its data and answers the scripting API everywhere; a dispatch reaches the device
// only when it has compute shaders, which the OpenGL ES devices do not.
#include <cstdint>
#include <vector>

#include "External/facetry/Library/FastPropertyName.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/FastPropertyNameSerialize.h"

struct ComputeShaderResource
{
    FastPropertyName name;
    int bindPoint = 0;

    DECLARE_SERIALIZE_NO_PPTR(ComputeShaderResource)
};

struct ComputeShaderBuiltinSampler
{
    int sampler = 0;
    int bindPoint = 0;

    DECLARE_SERIALIZE_NO_PPTR(ComputeShaderBuiltinSampler)
};

struct ComputeShaderKernel
{
    FastPropertyName name;
    std::vector<ComputeShaderResource> cbs; // the constant buffers the kernel uses
    std::vector<ComputeShaderResource> textures;
    std::vector<ComputeShaderBuiltinSampler> builtinSamplers;
    std::vector<ComputeShaderResource> inBuffers;
    std::vector<ComputeShaderResource> outBuffers; // random-write outputs: buffers or textures
    std::vector<UInt8> code;                       // the device's compiled program

    DECLARE_SERIALIZE_NO_PPTR(ComputeShaderKernel)
};

struct ComputeShaderParam
{
    FastPropertyName name;
    int type = 0;
    int offset = 0; // bytes into its constant buffer
    int arraySize = 0;
    int rowCount = 0;
    int colCount = 0;

    DECLARE_SERIALIZE_NO_PPTR(ComputeShaderParam)
};

struct ComputeShaderCB
{
    FastPropertyName name;
    int byteSize = 0;
    std::vector<ComputeShaderParam> params;

    DECLARE_SERIALIZE_NO_PPTR(ComputeShaderCB)
};

class ComputeShader : public NamedObject
{
    REGISTER_DERIVED_CLASS(ComputeShader, NamedObject, 72)
    DECLARE_OBJECT_SERIALIZE()

public:
    // The run-time tables hold this many constant buffers per shader and bindings of a kind
    // per kernel.
    static constexpr int kMaxBindings = 16;

    ComputeShader(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~ComputeShader() override;

    // Rebuilds the run-time state; an asset whose tables do not fit is reported and emptied.
    void AwakeFromLoad(int awakeMode) override;

    // The first kernel of the name, or -1.
    int FindKernel(FastPropertyName name) const;
    // Copies the bytes to every parameter of the name, buffer by buffer; a value that does not
    // fit its buffer stops there.
    void SetValueParam(FastPropertyName name, const void* bytes, int byteCount);
    void SetTextureParam(int kernelIndex, FastPropertyName name, TextureID texture);
    void SetBufferParam(int kernelIndex, FastPropertyName name, int bufferHandle);
    // Reports "Platform does not support compute shaders" on a device without compute.
    void DispatchComputeShader(int kernelIndex, int threadGroupsX, int threadGroupsY, int threadGroupsZ);

    std::vector<ComputeShaderKernel> m_Kernels;
    std::vector<ComputeShaderCB> m_ConstantBuffers;

    // Run-time state, read by tests and the device.
    const UInt8* GetConstantBufferData() const { return m_ConstantData.data(); }
    int GetConstantBufferOffset(int index) const { return m_ConstantBufferOffsets[index]; }
    UInt32 GetDirtyMask() const { return m_DirtyMask; }
    int GetKernelConstantBufferBindPoint(int kernelIndex, int bufferIndex) const
    {
        return m_KernelBindings[kernelIndex].cbBindPoints[bufferIndex];
    }

private:
    struct KernelBindings
    {
        int program = 0;
        int cbBindPoints[kMaxBindings];
        int textureBindPoints[kMaxBindings];
        TextureID textures[kMaxBindings];
        UInt32 samplers[kMaxBindings];
        int inputBindPoints[kMaxBindings];
        int inputBuffers[kMaxBindings];
        UInt32 outputBindPoints[kMaxBindings];
        int outputBuffers[kMaxBindings];
        TextureID outputTextures[kMaxBindings];
    };

    // The reason the loaded tables cannot be used, or null.
    const char* FindLayoutError() const;
    void CreateRuntimeData();
    void DestroyRuntimeData();

    std::vector<KernelBindings> m_KernelBindings;
    int m_ConstantBufferHandles[kMaxBindings] = {};
    int m_ConstantBufferSizes[kMaxBindings] = {};
    int m_ConstantBufferOffsets[kMaxBindings] = {};
    std::vector<UInt8> m_ConstantData;
    UInt32 m_DirtyMask = 0;
};

template <class TransferFunction>
void ComputeShaderResource::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(bindPoint, "bindPoint");
}

template <class TransferFunction>
void ComputeShaderBuiltinSampler::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(sampler, "sampler");
    transfer.Transfer(bindPoint, "bindPoint");
}

template <class TransferFunction>
void ComputeShaderKernel::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(cbs, "cbs");
    transfer.Transfer(textures, "textures");
    transfer.Transfer(builtinSamplers, "builtinSamplers");
    transfer.Transfer(inBuffers, "inBuffers");
    transfer.Transfer(outBuffers, "outBuffers");
    transfer.Transfer(code, "code", kHideInEditorMask);
    transfer.Align();
}

template <class TransferFunction>
void ComputeShaderParam::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(type, "type");
    transfer.Transfer(offset, "offset");
    transfer.Transfer(arraySize, "arraySize");
    transfer.Transfer(rowCount, "rowCount");
    transfer.Transfer(colCount, "colCount");
}

template <class TransferFunction>
void ComputeShaderCB::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(byteSize, "byteSize");
    transfer.Transfer(params, "params");
}

template <class TransferFunction>
void ComputeShader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Kernels, "kernels");
    transfer.Transfer(m_ConstantBuffers, "constantBuffers");
}
