// One computation of a procedural material on the SubstanceSystem's worker: which values and
// outputs reach the kit handle, and how image inputs are handed to the kit when it asks.
#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"

namespace
{
struct ImageFormatEntry
{
    int kitFormat;
    int textureFormat;
    int wideChannels;  // 16-bit copy with this many channels, 0 for none
};
constexpr ImageFormatEntry kImageFormats[] = {
    {0, 4, 0}, {1, 10, 0}, {8, 3, 0}, {9, 11, 0}, {12, 1, 0}, {16, 4, 4}, {17, 12, 0}, {24, 3, 3},
};

const ImageFormatEntry* FindImageFormat(int kitFormat)
{
    for (const ImageFormatEntry& entry : kImageFormats)
        if (entry.kitFormat == kitFormat)
            return &entry;
    return nullptr;
}

int32_t ToInt(float value)
{
    if (!(value == value))
        return 0;
    return int32_t(std::max(-2147483520.0f, std::min(2147483520.0f, value)));
}
}

bool ProceduralMaterial::Compute(SubstanceWorkItem& item)
{
    if (IsBroken())
        return true;
    SubstanceSystem* system = GetSubstanceSystem();
    system->ApplyBudgetForCurrentJob();
    std::set<uint32_t> loaded;
    if (TryLoadFromCache(loaded))
        return true;
    bool something = false;
    std::set<uint32_t> altered;
    ApplyInputs(0, something, altered);
    ApplyOutputs(0, something, altered, loaded);
    ApplyInputs(1, something, altered);
    ApplyOutputs(1, something, altered, loaded);
    ProceduralKit::Handle* handle = GetSubstanceHandle();
    if (something)
    {
        if (ProceduralKit::Start(handle, 0) != 0)
            ErrorStringObject("Failed to start substance computation", GetInstanceID());
        ProceduralKit::Flush(handle);
        SaveToCache(item.results, loaded);
        return true;
    }
    ProceduralKit::Flush(handle);
    return false;
}

void ProceduralMaterial::ApplyInputs(int pass, bool& something, std::set<uint32_t>& altered)
{
    // The main thread marks inputs cached and reads their flags and values meanwhile.
    Mutex::AutoLock lock(GetInputLock());
    ProceduralKit::Handle* handle = GetSubstanceHandle();
    size_t imageIndex = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        const bool isImage = input.internalType == ProceduralKit::kInputImage;
        const size_t k = imageIndex;
        if (isImage)
            ++imageIndex;
        if ((m_Flags & kFlagConstSizeAndSeed) != 0 && (input.name == "$outputsize" || input.name == "$randomseed"))
            continue;
        if (pass == 1)
        {
            if ((input.flags & (SubstanceInput::kChanged | SubstanceInput::kCached)) != 0)
            {
                if ((input.flags & SubstanceInput::kNeverHint) == 0 &&
                    ProceduralKit::PushInput(handle, ProceduralKit::kPushHint, input.internalIndex, input.internalType,
                                             nullptr, 0) != 0)
                    ErrorStringObject("Failed to apply substance input as hint", GetInstanceID());
                something = true;
                input.flags &= ~uint32_t(SubstanceInput::kChanged);
            }
            if ((input.flags & SubstanceInput::kMustPush) != 0)
            {
                something = true;
                input.flags &= ~uint32_t(SubstanceInput::kMustPush);
            }
            continue;
        }
        if ((input.flags & (SubstanceInput::kChanged | SubstanceInput::kMustPush)) == 0)
            continue;
        int result = 0;
        bool pushed = true;
        const int type = input.internalType;
        if (type >= 0 && type <= 3)
            result = ProceduralKit::PushInput(handle, 0, input.internalIndex, type, input.value.scalar, 0);
        else if (type == 4 || (type >= 8 && type <= 10))
        {
            const int32_t values[4] = {ToInt(input.value.scalar[0]), ToInt(input.value.scalar[1]),
                                       ToInt(input.value.scalar[2]), ToInt(input.value.scalar[3])};
            result = ProceduralKit::PushInput(handle, 0, input.internalIndex, type, values, 0);
        }
        else if (isImage)
        {
            if (k >= m_TextureInputs.size())
            {
                ErrorStringObject("failed to apply substance input image", GetInstanceID());
                pushed = false;
            }
            else
                result = ProceduralKit::PushInput(handle, 0, input.internalIndex, type, &m_TextureInputs[k].descriptor, 0);
        }
        else
        {
            ErrorStringObject("unsupported substance input type", GetInstanceID());
            pushed = false;
        }
        if (pushed && result != 0)
            ErrorStringObject("Failed to apply substance input", GetInstanceID());
        altered.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
    }
}

void ProceduralMaterial::ApplyOutputs(int pass, bool& something, std::set<uint32_t>& altered,
                                      const std::set<uint32_t>& loaded)
{
    if (pass == 0)
        for (ProceduralTexture* texture : m_GeneratedTextures)
            if (texture != nullptr && texture->GetLastUploadWidth() == 0)
            {
                altered.insert(texture->GetPackageUID());
                something = true;
            }
    SubstanceSystem* system = GetSubstanceSystem();
    std::map<uint32_t, ProceduralTexture*>& outputMap = system->GetOutputMap();
    outputMap.clear();
    std::vector<unsigned> list;
    for (ProceduralTexture* texture : m_GeneratedTextures)
        if (texture != nullptr && altered.count(texture->GetPackageUID()) != 0 && loaded.count(texture->GetPackageUID()) == 0)
        {
            outputMap[texture->GetRuntimeUID()] = texture;
            list.push_back(texture->GetRuntimeUID());
        }
    if (list.empty())
    {
        altered.clear();
        something = false;
        return;
    }
    if (ProceduralKit::PushOutputs(GetSubstanceHandle(), pass == 0 ? ProceduralKit::kOutputsByUID : 0x802, list.data(),
                                   unsigned(list.size()), 0) != 0)
        ErrorStringObject("Failed to apply substance texture outputs", GetInstanceID());
}

void ProceduralMaterial::ApplyTextureInput(unsigned inputIndex, const ProceduralKit::ImageDescriptor& request)
{
    size_t k = 0;
    const SubstanceInput* found = nullptr;
    for (const SubstanceInput& input : m_Inputs)
    {
        if (input.internalIndex == inputIndex)
        {
            found = &input;
            break;
        }
        if (input.internalType == ProceduralKit::kInputImage)
            ++k;
    }
    if (found == nullptr || k >= m_TextureInputs.size())
    {
        ErrorStringObject("Failed to push Substance texture input", GetInstanceID());
        return;
    }
    const ImageFormatEntry* format = FindImageFormat(request.requestedFormat);
    if (format == nullptr)
    {
        ErrorStringObject("Failed to push Substance texture input : unsupported format", GetInstanceID());
        return;
    }
    TextureInput& record = m_TextureInputs[k];
    ProceduralKit::ImageDescriptor& descriptor = record.descriptor;
    const int width = int(std::min<uint32_t>(request.requestedWidth, 4096));
    const int height = int(std::min<uint32_t>(request.requestedHeight, 4096));
    if (width <= 0 || height <= 0)
    {
        ErrorStringObject("Failed to push Substance texture input", GetInstanceID());
        return;
    }
    if (descriptor.requestedWidth != request.requestedWidth || descriptor.requestedHeight != request.requestedHeight ||
        descriptor.requestedFormat != request.requestedFormat || record.image->IsEmpty())
    {
        descriptor = request;
        descriptor.width = uint16_t(width);
        descriptor.height = uint16_t(height);
        descriptor.format = request.requestedFormat;
        descriptor.mipmapCount = request.requestedMipmapCount;
        descriptor.zero = 0;
        record.image->SetImage(width, height, format->textureFormat, true);
        FreeWithLabel(record.buffer, kMemSubstance);
        record.buffer = nullptr;
        record.compressedPixels.clear();
        if (format->wideChannels != 0)
        {
            record.buffer = static_cast<uint16_t*>(MallocWithLabel(size_t(width) * size_t(height) * size_t(format->wideChannels) * 2,
                                                                   16, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory,
                                                                   __FILE__, __LINE__));
            if (record.buffer == nullptr)
            {
                ErrorStringObject("Could not allocate memory for textureInput.buffer (ApplyTextureInput)", GetInstanceID());
                descriptor.buffer = nullptr;
                return;
            }
            descriptor.buffer = record.buffer;
        }
        else if (record.image->IsEmpty())
        {
            // Compressed formats have no image memory of their own: the kit still needs a buffer
            // of the level's size.
            record.compressedPixels.assign(CalculateImageSize(width, height, format->textureFormat), 0);
            descriptor.buffer = record.compressedPixels.data();
        }
        else
            descriptor.buffer = record.image->GetImageData();
    }
    ImageReference& image = *record.image;
    if (!image.IsEmpty())
    {
        // The source's pixels were copied on the main thread; the worker reads only that copy.
        std::shared_ptr<Image> source;
        bool unreadable = false;
        bool missingData = false;
        int sourceID = 0;
        {
            Mutex::AutoLock lock(GetInputLock());
            source = record.sourcePixels;
            unreadable = record.sourceUnreadable;
            missingData = record.sourceMissingData;
            sourceID = record.source.GetInstanceID();
        }
        if (source == nullptr && !unreadable)
            ClearImage(image, ColorRGBA32(255, 255, 255, 255), kClearColor | kClearAlpha);
        else if (source != nullptr)
        {
            BlitImage(image, *source, 2);
            FlipImageY(image);
        }
        else
        {
            ErrorStringObject("Incorrect ProceduralMaterial input", GetInstanceID());
            if (missingData)
                ErrorStringObject("ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport",
                                  sourceID);
            else
                ErrorStringObject("ProceduralMaterial: Texture input is compressed in undecompressable format, you should "
                                  "switch it to RAW, then reimport the material",
                                  sourceID);
            ClearImage(image, ColorRGBA32(255, 0, 0, 255), kClearColor | kClearAlpha);
        }
    }
    if (format->wideChannels != 0 && record.buffer != nullptr)
    {
        const int channels = format->wideChannels;
        size_t n = 0;
        for (int y = 0; y < height; ++y)
        {
            const uint8_t* row = image.GetRowPtr(y);
            for (int i = 0; i < width * channels; ++i)
                record.buffer[n++] = uint16_t(row[i] * 257);
        }
    }
}
