/*
 * Carries a procedural material from load to finished textures by resolving its references,
 * holding its input values and queueing the slow work on SubstanceSystem. Loading looks up the
 * package, image sources and output textures, then queues linking or a rebuild. A value set by a
 * caller goes to the system under one process-wide input lock, and ApplyInputValue later clamps
 * and stores it; only a rebuild request turns stored values into pixels. Linked data is reference
 * counted, and dropping it marks the inputs to be pushed again. A clone borrows its source's
 * textures until its first rebuild gives it copies of its own.
 */
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(ProceduralMaterial, false)
IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)

namespace
{
// Components copied by kit type.
int CopiedComponents(int internalType)
{
    return ProceduralKit::GetInputComponentCount(internalType);
}

// Drops the fraction while keeping the float-to-int cast defined: magnitudes from 2.0e9 up become
// plus or minus 2.0e9. The negated comparison also catches NaN, which becomes 0.
float Truncate(float value)
{
    if (!(std::fabs(value) < 2.0e9f))
        return value != value ? 0.0f : (value < 0 ? -2.0e9f : 2.0e9f);
    return float(int(value));
}

// The class check makes the static_cast valid: an ID that now names an object of another class
// gives null, just like an ID that names nothing. Pass threaded as true when calling from the
// loading thread.
template <class T>
T* LookUp(int instanceID, bool threaded)
{
    Object* object = threaded ? InstanceIDToObjectThreadSafe(instanceID) : InstanceIDToObject(instanceID);
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), T::GetClassIDStatic()))
        return nullptr;
    return static_cast<T*>(object);
}
}

void SubstanceInput::ClampValue(float v[4]) const
{
    // An enum input has to hold one of its listed values, so an unlisted one falls back to the
    // first entry: with values 2 and 5, a request for 3 becomes 2. The range is not consulted
    // here, and an enum without entries is handled as an ordinary number below.
    if (type == 7 && !enumValues.empty())
    {
        const int current = int(Truncate(v[0]));
        const bool known = std::any_of(enumValues.begin(), enumValues.end(),
                                       [&](const SubstanceEnumItem& item) { return item.value == current; });
        if (!known)
            v[0] = float(enumValues.front().value);
        return;
    }
    const int count = CopiedComponents(internalType);
    const bool integer = ProceduralKit::IsIntegerInputType(internalType);
    for (int c = 0; c < count; ++c)
    {
        if ((flags & kHasRange) != 0)
        {
            if (integer)
            {
                // Integer inputs are rounded before the range test, and the bounds lose their
                // fractions too. With a range of 0 to 2, 2.6 becomes 3 and is then cut to 2.
                const float r = Truncate(v[c] + 0.5f);
                const float lo = Truncate(minimum);
                v[c] = r < lo ? lo : std::min(r, Truncate(maximum));
            }
            else if (v[c] < minimum)
                v[c] = minimum;
            else if (v[c] > maximum)
                v[c] = maximum;
        }
        else if (integer)
            v[c] = Truncate(v[c] + 0.5f);
    }
}

// The stamp takes the system's generation counter at construction and stays 0 when no system
// exists.
ProceduralMaterial::ProceduralMaterial(MemLabelId label, ObjectCreationMode mode) : Material(label, mode)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        m_Stamp = system->GetGenerationCounter();
}

ProceduralMaterial::~ProceduralMaterial()
{
    // The worker never takes the ID-map lock, so the wait needs no release of it.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->RemoveMaterial(this);
    // The system has to let go of this material before the handle and the 16-bit image buffers go,
    // since a computation on the worker uses both.
    ReleaseSubstanceHandle();
    for (TextureInput& input : m_TextureInputs)
        FreeWithLabel(input.buffer, kMemSubstance);
}

Mutex& ProceduralMaterial::GetInputLock()
{
    // ApplyInputValue takes this lock again when SetInputValue already holds it on the same
    // thread, so it must stay a mutex that its owner can re-enter.
    static Mutex lock;
    return lock;
}

void ProceduralMaterial::AwakeOnLoadingThread()
{
    Material::AwakeOnLoadingThread();
    ResolveDependencies(true);
    // Behaviours 0, 2 and 3 are not linked during loading; the others are queued here, once their
    // references have been resolved.
    if (m_LoadingBehavior != 0 && m_LoadingBehavior != 2 && m_LoadingBehavior != 3)
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->QueueForLinking(this);
}

void ProceduralMaterial::AwakeFromLoad(int awakeMode)
{
    Material::AwakeFromLoad(awakeMode);
    SubstanceSystem* system = GetSubstanceSystem();
    // With bit 2 set, neither the lookup nor the rebuild request happens here. Without it, both
    // run on this thread, and the lookup comes first because the rebuild depends on the resolved
    // package and textures.
    if ((awakeMode & 2) == 0)
    {
        ResolveDependencies(false);
        if (m_LoadingBehavior != 0 && system != nullptr)
            system->QueueRebuild(this);
    }
    if (system != nullptr)
        system->RegisterAnimatedMaterial(this);
}

// The caller must hold the input lock, and the pointer is good only until m_Inputs is resized or
// replaced. If names repeat, the first input wins.
SubstanceInput* ProceduralMaterial::FindInput(const std::string& name)
{
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

bool ProceduralMaterial::HasProceduralProperty(const std::string& name)
{
    Mutex::AutoLock lock(GetInputLock());
    return FindInput(name) != nullptr;
}

bool ProceduralMaterial::GetProceduralBoolean(const std::string& name)
{
    Mutex::AutoLock lock(GetInputLock());
    const SubstanceInput* input = FindInput(name);
    // Booleans are stored as 0 or 1 in the first float, and anything above 0.5 reads as true. An
    // unknown name reads as false, so HasProceduralProperty is the way to tell the two apart.
    return input != nullptr && input->value.scalar[0] > 0.5f;
}

void ProceduralMaterial::SetProceduralBoolean(const std::string& name, bool value)
{
    const float v[4] = {value ? 1.0f : 0.0f, 0, 0, 0};
    SetInputValue(name, v);
}

float ProceduralMaterial::GetProceduralFloat(const std::string& name)
{
    Mutex::AutoLock lock(GetInputLock());
    const SubstanceInput* input = FindInput(name);
    return input != nullptr ? input->value.scalar[0] : 0.0f;
}

void ProceduralMaterial::SetProceduralFloat(const std::string& name, float value)
{
    const float v[4] = {value, 0, 0, 0};
    SetInputValue(name, v);
}

std::array<float, 4> ProceduralMaterial::GetProceduralVector(const std::string& name)
{
    Mutex::AutoLock lock(GetInputLock());
    const SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return {0, 0, 0, 0};
    return {input->value.scalar[0], input->value.scalar[1], input->value.scalar[2], input->value.scalar[3]};
}

void ProceduralMaterial::SetProceduralVector(const std::string& name, const float value[4])
{
    SetInputValue(name, value);
}

// Returns the position in the list, not the stored number: with values 10, 20 and 40, a stored 20
// gives 1. An unknown name or an unlisted value gives -1.
int ProceduralMaterial::GetProceduralEnum(const std::string& name)
{
    Mutex::AutoLock lock(GetInputLock());
    const SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return -1;
    const int current = int(Truncate(input->value.scalar[0]));
    for (size_t i = 0; i < input->enumValues.size(); ++i)
        if (input->enumValues[i].value == current)
            return int(i);
    return -1;
}

void ProceduralMaterial::SetProceduralEnum(const std::string& name, int index)
{
    Mutex::AutoLock lock(GetInputLock());
    const SubstanceInput* input = FindInput(name);
    if (input == nullptr || index < 0 || size_t(index) >= input->enumValues.size())
        return;
    // The index is turned into the entry's own value before it is handed on, so with values 10, 20
    // and 40, index 2 sends 40. Indexes outside the list were dropped above.
    SubstanceValue value;
    value.scalar[0] = float(input->enumValues[size_t(index)].value);
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->SetInputValue(this, name, value);
}

Texture2D* ProceduralMaterial::GetProceduralTexture(const std::string& name)
{
    Mutex::AutoLock lock(GetInputLock());
    const SubstanceInput* input = FindInput(name);
    if (input == nullptr || input->internalType != ProceduralKit::kInputImage)
        return nullptr;
    return input->value.texture.Get();
}

void ProceduralMaterial::SetProceduralTexture(const std::string& name, Texture2D* texture)
{
    Mutex::AutoLock lock(GetInputLock());
    // Counts the image inputs passed before the match, which gives the slot in m_TextureInputs.
    // ResolveDependencies fills those slots in the same input order but selects by internalType,
    // so type 8 and kInputImage must mark the same inputs. For inputs float, image, float, image,
    // the last one uses slot 1.
    size_t position = 0;
    for (const SubstanceInput& input : m_Inputs)
    {
        if (input.name == name)
        {
            if (input.type != 8 || position >= m_TextureInputs.size())
                return;
            // The slot's source is what CaptureTextureInputs reads at a rebuild, while the value
            // sent to the system updates the input itself; both have to name the same texture.
            m_TextureInputs[position].source = PPtr<Texture2D>(texture);
            SubstanceValue value;
            value.texture = PPtr<Texture2D>(texture);
            if (SubstanceSystem* system = GetSubstanceSystem())
                system->SetInputValue(this, name, value);
            return;
        }
        if (input.type == 8)
            ++position;
    }
}

bool ProceduralMaterial::IsProceduralPropertyCached(const std::string& name)
{
    Mutex::AutoLock lock(GetInputLock());
    const SubstanceInput* input = FindInput(name);
    return input != nullptr && (input->flags & SubstanceInput::kCached) != 0;
}

void ProceduralMaterial::CacheProceduralProperty(const std::string& name, bool cached)
{
    Mutex::AutoLock lock(GetInputLock());
    if (SubstanceInput* input = FindInput(name))
        input->flags = cached ? (input->flags | SubstanceInput::kCached) : (input->flags & ~uint32_t(SubstanceInput::kCached));
}

void ProceduralMaterial::ClearCache()
{
    {
        Mutex::AutoLock lock(GetInputLock());
        for (SubstanceInput& input : m_Inputs)
            input.flags &= ~uint32_t(SubstanceInput::kCached);
    }
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueRebuildWithBudget(this);
}

int ProceduralMaterial::GetCacheSize() const
{
    return m_Substance != nullptr ? m_Substance->requestedCacheSize : 4;
}

void ProceduralMaterial::SetCacheSize(int size)
{
    if (m_Substance == nullptr)
        return;
    m_Substance->requestedCacheSize = size;
    // Translates the requested size to the kit's working level: 0 gives 1, 1 gives 2, 2 and 3 give
    // 3, and any other size gives 0. Both numbers live in the shared linked data, so they change
    // for every material linked with this one, and a call before linking has no effect.
    m_Substance->workingCacheLevel = size == 0 ? 1 : size == 1 ? 2 : (size == 2 || size == 3) ? 3 : 0;
}

void ProceduralMaterial::SetWorkingCacheLevel(int level)
{
    if (m_Substance != nullptr)
        m_Substance->workingCacheLevel = level;
}

int ProceduralMaterial::GetWorkingCacheLevel() const
{
    return m_Substance != nullptr ? m_Substance->workingCacheLevel : 4;
}

int ProceduralMaterial::GetRequestedCacheSize() const
{
    return m_Substance != nullptr ? m_Substance->requestedCacheSize : 4;
}

// Blocks the caller until the system has finished with this material. With loading behaviour 3
// nothing is queued, so there is only earlier work to wait for.
void ProceduralMaterial::RebuildTexturesImmediately()
{
    RebuildTextures();
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->WaitForMaterial(this);
}

bool ProceduralMaterial::IsProcessing() const
{
    SubstanceSystem* system = GetSubstanceSystem();
    return system != nullptr && system->IsMaterialBusy(this);
}

ProceduralTexture* ProceduralMaterial::GetGeneratedTexture(const std::string& name)
{
    for (const PPtr<ProceduralTexture>& reference : m_Textures)
        if (ProceduralTexture* texture = reference.Get(); texture != nullptr && name == texture->GetName())
            return texture;
    return nullptr;
}

// The array must hold four floats even for a scalar input, as all four are copied. Unknown names
// are ignored. With a system the value travels through it; without one it is applied at once.
void ProceduralMaterial::SetInputValue(const std::string& name, const float v[4])
{
    Mutex::AutoLock lock(GetInputLock());
    if (FindInput(name) == nullptr)
        return;
    SubstanceValue value;
    std::copy(v, v + 4, value.scalar);
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->SetInputValue(this, name, value);
    else
        ApplyInputValue(name, value);
}

// Works on a copy, so the caller's value is left unclamped. Setting a value only marks the input
// as changed; textures stay as they are until a rebuild is requested.
void ProceduralMaterial::ApplyInputValue(const std::string& name, const SubstanceValue& given)
{
    Mutex::AutoLock lock(GetInputLock());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    SubstanceValue value = given;
    input->ClampValue(value.scalar);
    if (input->type == 8)
        input->value.texture = value.texture;
    else
        std::copy(value.scalar, value.scalar + CopiedComponents(input->internalType), input->value.scalar);
    input->flags |= SubstanceInput::kChanged;
    // Linked data made with a constant size and seed cannot follow a change to either, so the
    // first such change drops the handle and packs this material again on its own. The flag is
    // cleared beforehand, so later changes skip this step.
    if ((m_Flags & kFlagConstSizeAndSeed) != 0 && (name == "$outputsize" || name == "$randomseed"))
    {
        m_Flags &= ~uint32_t(kFlagConstSizeAndSeed);
        ReleaseSubstanceHandle();
        PackSubstances({this});
    }
}

// Takes one reference and does not release the one held before, so call ReleaseSubstanceHandle
// first if a substance is attached. The argument must not be null.
void ProceduralMaterial::AttachLinkedSubstance(LinkedSubstance* substance)
{
    m_Substance = substance;
    ++substance->referenceCount;
}

void ProceduralMaterial::ReleaseSubstanceHandle()
{
    if (m_Substance != nullptr)
    {
        // The last material to let go releases the kit handle, then the linked data if it is
        // owned, then the record itself. The others only drop their pointer.
        if (--m_Substance->referenceCount == 0)
        {
            ProceduralKit::ReleaseHandle(m_Substance->handle);
            if (m_Substance->ownsLinkedData)
                FreeWithLabel(const_cast<uint8_t*>(m_Substance->linkedData), kMemSubstance);
            delete m_Substance;
        }
    }
    m_Substance = nullptr;
    // A handle attached later knows none of this material's values, so each input is marked to be
    // pushed in full.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kMustPush;
}

// Turns stored references into live pointers and can be run again after the references change. A
// failure sets kFlagBroken and returns early, leaving later steps undone; success does not clear a
// flag set before.
void ProceduralMaterial::ResolveDependencies(bool threaded)
{
    if (m_Textures.empty())
    {
        m_Flags |= kFlagBroken;
        return;
    }
    m_Package = LookUp<SubstanceArchive>(m_SubstancePackage.GetInstanceID(), threaded);
    if (m_Package == nullptr)
        m_SubstancePackage = PPtr<SubstanceArchive>();
    // Behaviour 3 can do without a package, since RebuildTextures generates nothing for it.
    if (m_Package == nullptr && m_LoadingBehavior != 3)
    {
        m_Flags |= kFlagBroken;
        return;
    }
    size_t imageIndex = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != ProceduralKit::kInputImage)
            continue;
        // Slots are added as image inputs turn up and existing ones are reused, so their buffers
        // survive a second call.
        if (m_TextureInputs.size() < imageIndex + 1)
            m_TextureInputs.emplace_back();
        Texture2D* source = LookUp<Texture2D>(input.value.texture.GetInstanceID(), threaded);
        m_TextureInputs[imageIndex].source = PPtr<Texture2D>(source);
        if (source == nullptr)
            input.value.texture = PPtr<Texture2D>();
        ++imageIndex;
    }
    m_GeneratedTextures.resize(m_Textures.size(), nullptr);
    for (size_t j = 0; j < m_Textures.size(); ++j)
    {
        ProceduralTexture* texture = LookUp<ProceduralTexture>(m_Textures[j].GetInstanceID(), threaded);
        // Kept index for index with m_Textures. A missing texture ends the loop, so entries after
        // it are not refreshed.
        m_GeneratedTextures[j] = texture;
        if (texture == nullptr)
        {
            m_Textures[j] = PPtr<ProceduralTexture>();
            m_Flags |= kFlagBroken;
            return;
        }
        texture->SetMaterialIfNone(this);
    }
}

void ProceduralMaterial::CaptureTextureInputs()
{
    Mutex::AutoLock lock(GetInputLock());
    for (TextureInput& input : m_TextureInputs)
    {
        input.sourceUnreadable = false;
        input.sourceMissingData = false;
        Texture2D* source = input.source.Get();
        if (source == nullptr)
        {
            input.sourcePixels.reset();
            continue;
        }
        // Each capture fills a new image instead of overwriting the last one, so a holder of the
        // earlier shared pointer keeps a complete picture. The size is at least 1 by 1.
        auto pixels = std::make_shared<Image>(std::max(source->GetDataWidth(), 1), std::max(source->GetDataHeight(), 1),
                                              int(kTexFormatRGBA32));
        if (source->ExtractImage(*pixels, 0))
            input.sourcePixels = std::move(pixels);
        else
        {
            input.sourcePixels.reset();
            input.sourceUnreadable = true;
            // Separates a texture with no pixel data at all from one whose data could not be
            // extracted.
            input.sourceMissingData = source->GetRawImageData() == nullptr;
        }
    }
}

// Only requests the work; the textures change later. The clone test comes first, because a fresh
// clone still points at its source's textures and generating now would write into them.
void ProceduralMaterial::RebuildTextures()
{
    if ((m_Flags & kFlagFreshClone) != 0)
    {
        RebuildClone();
        return;
    }
    if (m_LoadingBehavior == 3)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueRebuild(this);
}

void ProceduralMaterial::RebuildClone()
{
    // Cleared first so that the copying happens once. A clone with behaviour 3 stops here and goes
    // on sharing its source's textures.
    m_Flags &= ~uint32_t(kFlagFreshClone);
    if (m_LoadingBehavior == 3)
        return;
    for (PPtr<ProceduralTexture>& reference : m_Textures)
    {
        ProceduralTexture* source = reference.Get();
        ProceduralTexture* copy = source != nullptr ? ProceduralTexture::Clone(*source, *this) : nullptr;
        reference = PPtr<ProceduralTexture>(copy);
    }
    // The clone starts without a kit handle, so the one it gets from linking needs every input
    // value.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kMustPush;
    // Runs after the references were replaced, so that m_GeneratedTextures points at the copies
    // and no longer at the source's textures.
    ResolveDependencies(false);
    // Behaviour 0 does not generate by itself, so this flag carries the caller's rebuild request
    // past the linking step.
    if (m_LoadingBehavior == 0)
        m_Flags |= kFlagRebuildAfterLink;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueForLinking(this);
}

// Returns null if the object cannot be created. The copy shares the source's texture references
// and gets no linked data, and kFlagFreshClone puts off the costly texture copies until the first
// rebuild.
ProceduralMaterial* ProceduralMaterial::Clone(ProceduralMaterial& source)
{
    auto* copy = static_cast<ProceduralMaterial*>(
        Object::CreateInstanceOfClass(kClassID, 0, source.GetMemoryLabel(), kCreateObjectDefault));
    if (copy == nullptr)
        return nullptr;
    copy->ResetToDefaults();
    copy->AwakeFromLoad(kDefaultAwakeFromLoad);
    copy->m_SubstancePackage = source.m_SubstancePackage;
    copy->m_PrototypeName = source.m_PrototypeName;
    copy->m_Width = source.m_Width;
    copy->m_Height = source.m_Height;
    copy->m_Textures = source.m_Textures;
    copy->m_AnimationUpdateRate = source.m_AnimationUpdateRate;
    {
        Mutex::AutoLock lock(GetInputLock());
        copy->m_Inputs = source.m_Inputs;
    }
    // Assigned as a whole, so anything AwakeFromLoad set on the still empty copy is replaced by
    // the source's flags. The constant size and seed mark is left out because it describes the
    // source's linked data.
    copy->m_Flags = (source.m_Flags & ~uint32_t(kFlagFreshClone | kFlagConstSizeAndSeed | kFlagInstanceCopy)) |
                    kFlagFreshClone | kFlagInstanceCopy;
    copy->m_LoadingBehavior = source.m_LoadingBehavior;
    copy->ResolveDependencies(false);
    return copy;
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    // The rate is in milliseconds: at 42 with the last update at 1.000, a time of 1.030 is skipped
    // and 1.050 goes through. A time earlier than the last one also goes through, so a clock that
    // restarts does not stall the animation.
    if (m_LastAnimationTime <= time && time <= m_LastAnimationTime + float(m_AnimationUpdateRate) / 1000.0f)
        return;
    m_LastAnimationTime = time;
    const float value[4] = {time, 0, 0, 0};
    SetInputValue("$time", value);
    RebuildTextures();
}

void ProceduralMaterial::ReloadAll(bool unload, bool reload)
{
    SubstanceSystem* system = GetSubstanceSystem();
    std::vector<int> ids;
    Object::FindAllDerivedObjectIDs(kClassID, &ids, true);
    if (ids.empty() || system == nullptr)
        return;
    // The worker has to be idle before the textures are touched. A second wait below covers the
    // rebuilds queued by the loop.
    system->WaitForGeneration(nullptr);
    for (int id : ids)
    {
        auto* material = static_cast<ProceduralMaterial*>(Object::IDToPointer(id));
        if (material == nullptr)
            continue;
        for (const PPtr<ProceduralTexture>& reference : material->m_Textures)
            if (ProceduralTexture* texture = reference.Get())
                texture->ForgetLastUpload();
        // Textures that will not be generated again, or are only being unloaded, are handled on
        // the device directly; the other materials are rebuilt.
        if (material->m_LoadingBehavior == 3 || (unload && !reload))
        {
            for (const PPtr<ProceduralTexture>& reference : material->m_Textures)
                if (ProceduralTexture* texture = reference.Get())
                {
                    if (unload)
                        texture->UnloadFromGfxDevice(false);
                    if (reload)
                        texture->UploadToGfxDevice();
                }
        }
        else
            material->RebuildTextures();
    }
    const int previous = system->GetProcessorUsage();
    // Processor use is raised while the caller is blocked on the rebuilds and then put back to its
    // earlier setting.
    system->SetProcessorUsage(kProcessorUsageAll);
    system->WaitForGeneration(nullptr);
    system->SetProcessorUsage(previous);
}
