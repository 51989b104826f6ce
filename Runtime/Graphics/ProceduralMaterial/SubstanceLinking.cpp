// Linking procedural materials' packages into one linked package with a kit handle, and the
// on-device cache of computed outputs for loading behaviour 4.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Math/SaturatingCast.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Misc/Caching/CacheFiles.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
using namespace ProceduralKit;

// The state of one linking run, reached by the linker's callback through its context, so that
// runs on different threads never share a "material being linked".
struct LinkRun
{
    // Null outside the per-material part of a run; the callback then ignores what it is told.
    ProceduralMaterial* current = nullptr;
};

// Records the linker's renaming of outputs and inputs in the material being linked. The old UID is
// compared with the fixed package identifiers, not with the runtime ones, so a match does not
// depend on what an earlier link left behind. Only the first match is changed.
void OnLinkerUIDChanged(LinkerContext* context, int kind, unsigned oldUID, unsigned newUID)
{
    auto* run = static_cast<LinkRun*>(GetLinkerUserData(context));
    if (run == nullptr || run->current == nullptr)
        return;
    ProceduralMaterial& material = *run->current;
    if (kind == kLinkerUIDOutput)
    {
        for (ProceduralTexture* texture : material.GetGeneratedTextures())
            if (texture != nullptr && texture->GetPackageUID() == oldUID)
            {
                texture->SetRuntimeUID(newUID);
                return;
            }
    }
    else if (kind == kLinkerUIDInput)
    {
        for (SubstanceInput& input : material.GetInputs())
            if (input.internalIdentifier == oldUID)
            {
                input.runtimeIdentifier = newUID;
                return;
            }
    }
}

// Sets up a linker whose UID callback writes through the given run. The context keeps a pointer to
// that run, so the run must outlive it. On failure the context has already been released and the
// caller has nothing to close.
bool OpenLinker(LinkRun& run, LinkerContext*& context, LinkerHandle*& handle)
{
    context = nullptr;
    handle = nullptr;
    if (CreateLinkerContext(&context, kLinkerVersion, 19) != 0)
        return false;
    SetLinkerUserData(context, &run);
    if (SetLinkerCallback(context, kLinkerCallbackUIDChanged, reinterpret_cast<void*>(&OnLinkerUIDChanged)) != 0 ||
        CreateLinkerHandle(&handle, context) != 0)
    {
        ReleaseLinkerContext(context);
        context = nullptr;
        return false;
    }
    return true;
}

// Releases in the reverse order of creation, as the handle was made from the context.
void CloseLinker(LinkerContext* context, LinkerHandle* handle)
{
    if (handle != nullptr)
        ReleaseLinkerHandle(handle);
    if (context != nullptr)
        ReleaseLinkerContext(context);
}

// Formats that are not listed give 0. Byte order is not expressed here: ShuffleOutputs deals with
// ARGB32 through the order of its entries.
int KitOutputFormat(int textureFormat)
{
    switch (textureFormat)
    {
    case 12: return 17;
    case 33: return 7;
    case 34: return 11;
    default: return 0;
    }
}

// Reads the input UIDs of the package alone, for materials whose data does not carry them.
bool ReadInputIdentifiers(ProceduralMaterial& material, SubstanceSystem& system)
{
    // This run has no current material, so UID changes in this separate linker do not reach the
    // material's textures or inputs. The caller must already have checked that the material has a
    // package. Because the linker is separate, the package's m_Pushed mark is not involved either.
    LinkRun run;
    LinkerContext* context;
    LinkerHandle* handle;
    if (!OpenLinker(run, context, handle))
        return false;
    SubstanceArchive* package = material.GetPackage();
    const void* data = nullptr;
    size_t size = 0;
    if (substanceLinkerHandlePushAssemblyMemory(handle, package->GetBufferData(), package->GetBufferSize()) != 0 ||
        substanceLinkerHandleLink(handle, &data, &size) != 0)
    {
        CloseLinker(context, handle);
        return false;
    }
    Handle* kitHandle = nullptr;
    // The inputs are found by their position in the package linked alone, so internalIndex must
    // still be the loaded value here; PackSubstances later overwrites it with the position in the
    // combined package. The kit handle is released before the linker that supplied its data.
    if (substanceHandleInit(&kitHandle, system.GetContext(), data, size, 0) == 0)
    {
        for (SubstanceInput& input : material.GetInputs())
        {
            InputDescription description;
            if (GetInputDescription(kitHandle, input.internalIndex, &description) == 0)
                input.internalIdentifier = description.uid;
        }
        ReleaseHandle(kitHandle);
    }
    CloseLinker(context, handle);
    return true;
}

// Replaces each output by one whose channels are arranged for the texture's device format, and
// stores the new UID as the runtime UID. It also works out again which textures the inputs alter.
// A false return can leave some textures already renamed, so the caller must not go on with the
// material; a new run starts from the package UIDs again.
bool ShuffleOutputs(LinkerHandle* handle, ProceduralMaterial& material)
{
    const std::vector<ProceduralTexture*>& textures = material.GetGeneratedTextures();
    for (ProceduralTexture* texture : textures)
    {
        if (texture == nullptr)
            continue;
        // Saved before the shuffle overwrites it, because PackSubstances selects outputs by this
        // UID.
        texture->SetSelectionUID(texture->GetRuntimeUID());
        texture->SetAltered(false);
        ChannelDescription description;
        const int32_t uid = int32_t(texture->GetRuntimeUID());
        ProceduralTexture* alphaSource = nullptr;
        auto set = [&](int index, int32_t source, int channel, float a, float b) {
            description.entries[index].sourceUID = source;
            description.entries[index].channel = channel;
            description.entries[index].levelA = a;
            description.entries[index].levelB = b;
        };
        // Entry order red, green, blue, alpha; ARGB32 textures take alpha first.
        const bool alphaFirst = texture->GetTextureFormat() == kTexFormatARGB32;
        // For ARGB32 alpha is entry 0 and red, green and blue are 1, 2 and 3; for other formats
        // red, green and blue are 0, 1 and 2 and alpha is 3.
        const int red = alphaFirst ? 1 : 0, green = alphaFirst ? 2 : 1, blue = alphaFirst ? 3 : 2, alpha = alphaFirst ? 0 : 3;
        // Channel 0 goes to alpha, and channel 1 goes to all three colours with its levels swapped
        // to 1 and 0.
        if (texture->GetLightmapFormat() == 3)
        {
            set(red, uid, 1, 1, 0);
            set(green, uid, 1, 1, 0);
            set(blue, uid, 1, 1, 0);
            set(alpha, uid, 0, 0, 1);
            description.levelsSet = 1;
        }
        else if (texture->GetLightmapFormat() == 4)
        {
            set(red, uid, 0, 0, 1);
            set(green, uid, 1, 1, 0);
            set(blue, uid, 2, 0, 1);
            set(alpha, uid, 3, 0, 1);
            description.levelsSet = 1;
        }
        else
        {
            set(red, uid, 0, 0, 1);
            set(green, uid, 1, 0, 1);
            set(blue, uid, 2, 0, 1);
            set(alpha, uid, texture->GetType() == 5 ? 0 : 3, 0, 1);
            description.levelsSet = 0;
            // The first texture of the wanted type supplies alpha from its channel 0. If there is
            // none, the alpha entry set above stays.
            if (texture->GetAlphaSource() != 0)
                for (ProceduralTexture* other : textures)
                    if (other != nullptr && other->GetType() == texture->GetAlphaSource())
                    {
                        alphaSource = other;
                        set(alpha, int32_t(other->GetRuntimeUID()), 0, 0, 1);
                        break;
                    }
        }
        unsigned newUID = 0;
        if (ShuffleOutput(handle, &newUID, KitOutputFormat(texture->GetTextureFormat()), 0, 2, &description) != 0)
            return false;
        texture->SetRuntimeUID(newUID);
        for (SubstanceInput& input : material.GetInputs())
        {
            // An altered-texture set holds package UIDs, so it stays valid when runtime UIDs
            // change.
            if (input.alteredTexturesUID.count(texture->GetPackageUID()) != 0)
                texture->SetAltered(true);
            // An input that alters the alpha source also changes this texture's alpha. Adding the
            // UID to the input's set records that, so a change of the input counts for this
            // texture as well.
            if (alphaSource != nullptr && input.alteredTexturesUID.count(alphaSource->GetPackageUID()) != 0)
            {
                input.alteredTexturesUID.insert(texture->GetPackageUID());
                texture->SetAltered(true);
            }
        }
    }
    return true;
}

void BreakAll(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        material->MarkBroken();
}

// Asks for at least one byte, so that null can only mean that memory ran out.
void* AllocateLinkedData(size_t size)
{
    return MallocWithLabel(std::max<size_t>(size, 1), 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory,
                           __FILE__, __LINE__);
}
}

// Links the materials' packages into one and shares the resulting kit handle among them. A
// material that fails on its own is marked broken and left out, while a failure of the linker, the
// allocation or the kit handle breaks all that are still in the group. The phases depend on their
// order: reset UIDs, push packages, shuffle outputs, select outputs, link, create the handle, and
// then find each input's index in it.
void PackSubstances(const std::vector<ProceduralMaterial*>& list)
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (list.empty() || system == nullptr)
        return;
    // Held for the whole run because m_Pushed lives on the archives: a second run at the same time
    // would see this run's marks and leave out packages that its own linker needs.
    Mutex::AutoLock runLock(system->GetLinkRunLock());
    LinkRun run;
    LinkerContext* context;
    LinkerHandle* handle;
    if (!OpenLinker(run, context, handle))
    {
        ErrorString("Failed to initialize substance linker");
        BreakAll(list);
        return;
    }
    std::vector<ProceduralMaterial*> linked;
    for (ProceduralMaterial* m : list)
    {
        if (m->IsBroken())
            continue;
        SubstanceArchive* package = m->GetPackage();
        if (package == nullptr)
        {
            // Only behaviour 3 keeps a material without a package; it has nothing to link.
            m->MarkBroken();
            continue;
        }
        // Set before the package is pushed, so that UID changes reported from here on are written
        // to this material.
        run.current = m;
        // Drops the UIDs of an earlier link. The callback only tells of changes, so an output that
        // keeps its UID must already hold the right value.
        for (ProceduralTexture* texture : m->GetGeneratedTextures())
            if (texture != nullptr)
                texture->SetRuntimeUID(texture->GetPackageUID());
        std::vector<SubstanceInput>& inputs = m->GetInputs();
        // An identifier of 0 in the first input is taken to mean that the data carries none, and
        // they are read from the package itself.
        if (!inputs.empty() && inputs.front().internalIdentifier == 0 && !ReadInputIdentifiers(*m, *system))
        {
            ErrorStringObject("Failed to initialize substance linker", m->GetInstanceID());
            m->MarkBroken();
            continue;
        }
        // Has to follow the step above, which may just have filled in the internal identifiers.
        for (SubstanceInput& input : inputs)
            input.runtimeIdentifier = input.internalIdentifier;
        // Materials can share an archive, and its bytes go into the linker once per run.
        if (package->m_Pushed == 0)
        {
            if (substanceLinkerHandlePushAssemblyMemory(handle, package->GetBufferData(), package->GetBufferSize()) != 0)
            {
                ErrorStringObject("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", m->GetInstanceID());
                m->MarkBroken();
                continue;
            }
            package->m_Pushed = 1;
        }
        if (!ShuffleOutputs(handle, *m))
        {
            ErrorStringObject("Failed to pack substance (ShuffleOutputs)", m->GetInstanceID());
            m->MarkBroken();
            continue;
        }
        if ((m->GetFlags() & ProceduralMaterial::kFlagConstSizeAndSeed) != 0)
            for (SubstanceInput& input : inputs)
                if (input.name == "$outputsize" || input.name == "$randomseed")
                {
                    // A file's NaN or out-of-range size or seed saturates (a plain conversion is undefined).
                    const int32_t values[4] = {SaturatingCast<int32_t>(input.value.scalar[0]),
                                               SaturatingCast<int32_t>(input.value.scalar[1]),
                                               SaturatingCast<int32_t>(input.value.scalar[2]),
                                               SaturatingCast<int32_t>(input.value.scalar[3])};
                    if (SetLinkerConstant(handle, input.runtimeIdentifier, values) != 0)
                        break;
                }
        // Reached only by materials that passed each step above, so later phases need not test for
        // broken ones.
        linked.push_back(m);
    }
    run.current = nullptr;
    // Goes over the whole list and not just the linked materials, since one that broke after its
    // push has left a mark too. Each exit below calls it first; a mark left behind would make the
    // next run skip that package.
    auto clearPushed = [&] {
        for (ProceduralMaterial* m : list)
            if (SubstanceArchive* package = m->GetPackage())
                package->m_Pushed = 0;
    };
    // Deselects all outputs, so that the linked result is built from those that the loop below
    // selects.
    if (!linked.empty() && substanceLinkerHandleSelectOutputs(handle, kSelectClear, 0) != 0)
    {
        ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
        BreakAll(linked);
        clearPushed();
        CloseLinker(context, handle);
        return;
    }
    // Runs backwards so that erasing does not disturb the entries still to come. With three
    // materials, erasing index 1 moves the one from index 2, already handled, and the loop goes on
    // with index 0.
    for (size_t i = linked.size(); i-- > 0;)
    {
        ProceduralMaterial* m = linked[i];
        for (ProceduralTexture* texture : m->GetGeneratedTextures())
            if (texture != nullptr && substanceLinkerHandleSelectOutputs(handle, kSelectSelect, texture->GetSelectionUID()) != 0)
            {
                ErrorStringObject("Failed to pack substance (Substance_Linker_Select_Select)", m->GetInstanceID());
                m->MarkBroken();
                linked.erase(linked.begin() + ptrdiff_t(i));
                break;
            }
    }
    if (linked.empty())
    {
        clearPushed();
        CloseLinker(context, handle);
        return;
    }
    auto* substance = new (std::nothrow) LinkedSubstance;
    if (substance == nullptr)
    {
        ErrorString("Could not allocate memory for Substance data (PackSubstances)");
        BreakAll(linked);
        clearPushed();
        CloseLinker(context, handle);
        return;
    }
    ProceduralMaterial* f = linked.front();
    SubstanceArchive* fPackage = f->GetPackage();
    // Saved linked data belongs to one prototype, so it can be used or stored only when a single
    // instance copy is linked. A group's bytes would hold other materials as well.
    const bool onlyCopy = linked.size() == 1 && (f->GetFlags() & ProceduralMaterial::kFlagInstanceCopy) != 0;
    size_t byteCount = 0;
    if (onlyCopy && fPackage->IsLinkedDataSaved(f->GetPrototypeName()))
    {
        // The steps before this still matter when the bytes are reused, because they set the
        // runtime UIDs compared with the handle's inputs below. The archive owns the block and
        // frees it, so the substance must not.
        substance->linkedData = fPackage->GetLinkedData(f->GetPrototypeName());
        substance->linkedByteCount = fPackage->GetLinkedDataSize(f->GetPrototypeName());
        substance->ownsLinkedData = false;
        byteCount = substance->linkedByteCount;
    }
    else
    {
        const void* data = nullptr;
        if (substanceLinkerHandleLink(handle, &data, &byteCount) != 0)
        {
            ErrorStringObject("Failed to pack substances (substanceLinkerHandleLink)", f->GetInstanceID());
            BreakAll(linked);
            delete substance;
            clearPushed();
            CloseLinker(context, handle);
            return;
        }
        // SaveLinkedData makes its own copy, and the substance then points at that. If saving
        // fails the material still works, with a private copy that the substance owns.
        if (onlyCopy && fPackage->SaveLinkedData(f->GetPrototypeName(), data, byteCount))
        {
            substance->linkedData = fPackage->GetLinkedData(f->GetPrototypeName());
            substance->ownsLinkedData = false;
        }
        else
        {
            if (onlyCopy)
                WarningString(FormatString("Failed to save SBSBIN data for material %s", f->GetName()));
            void* copy = AllocateLinkedData(byteCount);
            if (copy == nullptr)
            {
                ErrorString("Could not allocate memory for Substance linked data");
                BreakAll(linked);
                delete substance;
                clearPushed();
                CloseLinker(context, handle);
                return;
            }
            // The result is copied while the linker is open, so that the substance does not depend
            // on memory reached through the linker.
            std::memcpy(copy, data, byteCount);
            substance->linkedData = static_cast<const uint8_t*>(copy);
            substance->ownsLinkedData = true;
        }
        substance->linkedByteCount = byteCount;
    }
    clearPushed();
    CloseLinker(context, handle);
    // The handle is built on bytes held by the substance or the archive, which is why the linker
    // can be closed beforehand. If this fails there is no handle to release, and the bytes are
    // freed only when they are not the archive's.
    if (substanceHandleInit(&substance->handle, system->GetContext(), substance->linkedData, byteCount, 0) != 0)
    {
        ErrorStringObject("Failed to pack substances (substanceHandleInit)", f->GetInstanceID());
        BreakAll(linked);
        if (substance->ownsLinkedData)
            FreeWithLabel(const_cast<uint8_t*>(substance->linkedData), kMemSubstance);
        delete substance;
        return;
    }
    for (ProceduralMaterial* m : linked)
    {
        bool missing = false;
        const bool constants = (m->GetFlags() & ProceduralMaterial::kFlagConstSizeAndSeed) != 0;
        for (SubstanceInput& input : m->GetInputs())
        {
            // Looks for the input's position in the combined package, where it can differ from the
            // position in its own package. A nonzero return marks the end of the list. If the UIDs
            // at 0, 1 and 2 are 11, 12 and 13, a runtime identifier of 12 gives index 1, and
            // 0xFFFFFFFF remains when nothing matches.
            input.internalIndex = 0xFFFFFFFFu;
            InputDescription description;
            for (unsigned n = 0; GetInputDescription(substance->handle, n, &description) == 0; ++n)
                if (description.uid == input.runtimeIdentifier)
                {
                    input.internalIndex = n;
                    break;
                }
            // Size and seed inputs that were fixed as constants may be absent from the linked
            // package, so their absence is no error.
            if (input.internalIndex == 0xFFFFFFFFu && !(constants && (input.name == "$outputsize" || input.name == "$randomseed")))
                missing = true;
        }
        if (missing)
        {
            ErrorStringObject("Failed to pack substances (SubstanceInputDesc)", m->GetInstanceID());
            m->MarkBroken();
        }
        else
            m->AttachLinkedSubstance(substance);
    }
    // A count of 0 means that no material took the substance, so nothing else would free it. The
    // handle goes before the bytes it was created from.
    if (substance->referenceCount == 0)
    {
        ReleaseHandle(substance->handle);
        if (substance->ownsLinkedData)
            FreeWithLabel(const_cast<uint8_t*>(substance->linkedData), kMemSubstance);
        delete substance;
    }
}

std::string ProceduralMaterial::CacheEntryName(const Hash128& hash)
{
    // Two hex digits per byte with separators, so that different hashes never share a name.
    std::string name;
    // Sixteen bytes give 32 digits and 15 separators, 47 characters in all; bytes 0x0a and 0xff at
    // the start give "0a-ff". The four-character buffer holds a separator, two digits and the
    // terminator.
    for (int i = 0; i < 16; ++i)
    {
        char digits[4];
        std::snprintf(digits, sizeof(digits), i == 0 ? "%02x" : "-%02x", hash.bytes[i]);
        name += digits;
    }
    return name;
}

// The entry is named by the material's hash, so materials with equal hashes share it. Callers
// treat an empty path as having no cache.
std::string ProceduralMaterial::GetCacheEntryPath() const
{
    return GetCachingManager().GetCurrentCache().GetEntryPath("Procedural-" + CacheEntryName(m_Hash), true);
}

namespace
{
std::string CachedOutputName(const ProceduralTexture& texture)
{
    // Uses the package UID, as the runtime UID can change with each link: output 42 is kept in
    // "42.cache".
    return FormatString("%u.cache", texture.GetPackageUID());
}

// The byte count of an output's levels 0 to the record's mipmap count.
size_t CachedPixelBytes(const SubstanceOutputRecord& record, const ProceduralTexture& texture)
{
    // A stored count of 0 means it is worked out from the size, as UploadSubstanceTexture does.
    // The format is the texture's, not the record's, so the byte count agrees with what the upload
    // will read.
    const int mips = record.mipmapCount != 0 ? record.mipmapCount : CalculateMipLevelCount(record.width, record.height, 1);
    return CalculateMipChainSize(record.width, record.height, texture.GetTextureFormat(), mips + 1);
}

// The 12-byte record as files keep it: a zero address word, then the fields little-endian.
void WriteRecord(uint8_t out[12], const SubstanceOutputRecord& record)
{
    // Clearing first leaves the address word zero, so no pointer value reaches the file. Fields
    // are written byte by byte, independent of the processor's byte order: a width of 1024 is
    // stored as 0 and 4.
    std::memset(out, 0, 12);
    out[4] = uint8_t(record.width);
    out[5] = uint8_t(record.width >> 8);
    out[6] = uint8_t(record.height);
    out[7] = uint8_t(record.height >> 8);
    out[8] = record.format;
    out[9] = record.channelOrder;
    out[10] = record.mipmapCount;
    out[11] = record.reserved;
}

void ReadRecord(const uint8_t in[12], SubstanceOutputRecord& record)
{
    // The address word in the file is ignored; the caller sets the buffer once it has read the
    // pixels.
    record.buffer = nullptr;
    record.width = uint16_t(in[4] | (in[5] << 8));
    record.height = uint16_t(in[6] | (in[7] << 8));
    record.format = in[8];
    record.channelOrder = in[9];
    record.mipmapCount = in[10];
    record.reserved = in[11];
}
}

bool ProceduralMaterial::LoadCachedOutput(std::string& path, SubstanceResults& results, const std::string& entryPath,
                                          ProceduralTexture& texture)
{
    // Set before anything can fail, because the caller deletes the file at this path when the
    // result is false.
    path = JoinPath(entryPath, CachedOutputName(texture));
    // A material whose texture list names one texture twice: its file was read the first time,
    // and reading it again would write over that record and lose its pixel buffer.
    if (results.find(&texture) != results.end())
        return true;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t header[16];
    bool ok = std::fread(header, 1, 16, file) == 16;
    SubstanceOutputRecord record;
    if (ok)
    {
        ReadRecord(header, record);
        // The top byte is widened to unsigned before the shift, as shifting it by 24 in an int
        // could run into the sign bit. Bytes 0, 0, 1, 0 give 65536.
        const uint32_t n = uint32_t(header[12] | (header[13] << 8) | (header[14] << 16) | (uint32_t(header[15]) << 24));
        // The stored count must be what the record's size and format need.
        ok = record.width != 0 && record.height != 0 && record.width <= 4096 && record.height <= 4096 &&
             n == CachedPixelBytes(record, texture);
        if (ok)
        {
            // Reached only when the count matches the size limits, so a damaged header cannot ask
            // for an arbitrary amount of memory. A file that is too short makes the read fail, and
            // the buffer is freed here; otherwise it belongs to the record in the results.
            record.buffer = SubstanceSystem::OnMalloc(n, 16);
            ok = record.buffer != nullptr && std::fread(record.buffer, 1, n, file) == n;
            if (!ok)
                FreeWithLabel(record.buffer, kMemSubstance);
        }
    }
    std::fclose(file);
    if (ok)
        results[&texture] = record;
    return ok;
}

// Reads the cached outputs that are usable and returns true only if none failed, so that nothing
// needs computing. After a partial success it returns false, but the loaded set still names the
// outputs that were read, and SaveToCache skips them.
bool ProceduralMaterial::TryLoadFromCache(std::set<uint32_t>& loaded)
{
    if (m_LoadingBehavior != 4)
        return false;
    const std::string entry = GetCacheEntryPath();
    if (entry.empty())
        return false;
    EntryInfo info;
    if (!ReadEntryInfo(entry, info, true) || info.fileNames.empty())
        return false;
    SubstanceResults results;
    bool all = true;
    for (ProceduralTexture* texture : m_GeneratedTextures)
    {
        if (texture == nullptr)
            continue;
        std::string path;
        if (LoadCachedOutput(path, results, entry, *texture))
            loaded.insert(texture->GetPackageUID());
        else
        {
            // The bad file and its name go together, so the entry's list does not name a file that
            // was removed.
            DeletePath(path);
            const std::string name = CachedOutputName(*texture);
            info.fileNames.erase(std::remove(info.fileNames.begin(), info.fileNames.end(), name), info.fileNames.end());
            all = false;
        }
    }
    // Handed over even when some outputs are missing, as the buffers that were read are still
    // wanted.
    GetSubstanceSystem()->SetCurrentJobOutputs(results);
    if (info.fileNames.empty())
    {
        DeleteRecursive(entry);
        return false;
    }
    // Using the entry renews its time, both in its info file and in the cache's own record.
    const int64_t now = GetCacheCurrentTime();
    WriteEntryInfo(entry, info.fileNames, now, std::string());
    GetCachingManager().GetCurrentCache().TouchEntry(entry, now);
    if (all)
    {
        // Leaving behaviour 4 stops further cache attempts for this material. After a partial load
        // it stays at 4, so that SaveToCache can still add the missing outputs.
        m_LoadingBehavior = 1;
        return true;
    }
    return false;
}

// Writes a 16-byte header, made of the 12-byte record and a 4-byte pixel count, followed by the
// pixels. An existing file is kept if the texture already shows a baked or generated image. On
// false a partial file may remain, which the caller deletes by the path set here.
bool ProceduralMaterial::SaveCachedOutput(std::string& path, const std::string& entryPath, ProceduralTexture& texture,
                                          const SubstanceOutputRecord& record)
{
    path = JoinPath(entryPath, CachedOutputName(texture));
    if (FileExists(path) && (texture.GetGenerationState() == ProceduralTexture::kBaked ||
                             texture.GetGenerationState() == ProceduralTexture::kGenerated))
        return true;
    if (record.buffer == nullptr)
        return false;
    const size_t n = CachedPixelBytes(record, texture);
    // Room is made before the file is opened, and the header counts too: 1024 pixel bytes ask for
    // 1040.
    if (!GetCachingManager().GetCurrentCache().FreeSpace(int64_t(n) + 16))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    uint8_t header[16];
    WriteRecord(header, record);
    header[12] = uint8_t(n);
    header[13] = uint8_t(n >> 8);
    header[14] = uint8_t(n >> 16);
    header[15] = uint8_t(n >> 24);
    bool ok = std::fwrite(header, 1, 16, file) == 16 && std::fwrite(record.buffer, 1, n, file) == n;
    // fclose comes first in the expression so that it runs even after a failed write. Its result
    // counts, since buffered data may only reach the disk, or fail to, at that point.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

void ProceduralMaterial::SaveToCache(const SubstanceResults& results, const std::set<uint32_t>& loaded)
{
    if (m_LoadingBehavior != 4)
        return;
    // Changed before the work starts, so saving is tried once, even if the cache has no usable
    // path.
    m_LoadingBehavior = 1;
    const std::string entry = GetCacheEntryPath();
    if (entry.empty())
        return;
    EntryInfo info;
    // The result is not checked because a new entry has no info yet; the name list then starts
    // empty. For an existing entry it keeps the names of outputs that were loaded earlier.
    ReadEntryInfo(entry, info, true);
    for (const auto& [texture, record] : results)
    {
        if (texture == nullptr || loaded.count(texture->GetPackageUID()) != 0)
            continue;
        std::string path;
        const std::string name = CachedOutputName(*texture);
        if (SaveCachedOutput(path, entry, *texture, record))
        {
            // A name may already be listed when its file existed, and must not be entered twice.
            if (std::find(info.fileNames.begin(), info.fileNames.end(), name) == info.fileNames.end())
                info.fileNames.push_back(name);
        }
        else
        {
            DeletePath(path);
            info.fileNames.erase(std::remove(info.fileNames.begin(), info.fileNames.end(), name), info.fileNames.end());
        }
    }
    // An entry without files is removed; otherwise its info is written first, so that the size
    // registered with the cache includes it.
    if (info.fileNames.empty())
        DeleteRecursive(entry);
    else
    {
        const int64_t now = GetCacheCurrentTime();
        WriteEntryInfo(entry, info.fileNames, now, std::string());
        GetCachingManager().GetCurrentCache().AddEntry(entry, GetDirectorySize(entry));
    }
}
