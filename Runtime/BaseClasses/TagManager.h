#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

// Tag numbers: the built-in ones, then the project's from kFirstUserTag on.
enum BuiltinTag
{
    kUntagged = 0,
    kRespawnTag = 1,
    kFinishTag = 2,
    kEditorOnlyTag = 3,
    kMainCameraTag = 5,
    kPlayerTag = 6,
    kGameControllerTag = 7,
    kFirstUserTag = 20000,
    kLastUserTag = 30000
};

enum
{
    kDefaultLayer = 0,
    kLayerCount = 32,
    kFirstUserLayer = 8
};

// Holds no data of its own: reading it fills the global tag and layer tables (built-in entries
// first, then the project's), writing it writes them. Lives in manager slot 2.
class TagManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(TagManager, GlobalGameManager, 78)
    DECLARE_OBJECT_SERIALIZE()

public:
    TagManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    bool IgnoreInDependencyScan() override { return true; }
};

// The first registration of a name or number stays; duplicates are reported.
void RegisterTag(unsigned tag, const std::string& name);
// layer 0-31.
void RegisterLayer(unsigned layer, const std::string& name);
// Empties the tables, then registers the built-in tags and layers.
void RegisterDefaultTagsAndLayers();

// -1 for an unknown name.
int StringToTag(const std::string& name);
// Empty for an unknown number.
std::string TagToString(unsigned tag);
// Changes whenever a tag number's name may have changed (the tables emptied or a tag registered):
// a name read at the same version is the number's name still.
uint64_t TagNamesVersion();
// -1 for an unknown name.
int StringToLayer(const std::string& name);
// The layer's name; 32 and above are reported and give an empty name.
const std::string& LayerToString(unsigned layer);
inline int GetDefaultLayer() { return kDefaultLayer; }

namespace TagManagerDetail
{
// The names of the tags kFirstUserTag to kLastUserTag in number order, ending with one empty name.
std::vector<std::string> CollectUserTags();
}

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    std::vector<std::string> tags;
    std::string layers[kLayerCount];
    if constexpr (TransferFunction::IsWriting())
    {
        tags = TagManagerDetail::CollectUserTags();
        for (unsigned layer = 0; layer < kLayerCount; ++layer)
            layers[layer] = LayerToString(layer);
    }
    transfer.Transfer(tags, "tags", 0x800);
    for (unsigned layer = 0; layer < kLayerCount; ++layer)
    {
        char name[32];
        std::snprintf(name, sizeof(name), layer < kFirstUserLayer ? "Builtin Layer %u" : "User Layer %u", layer);
        transfer.Transfer(layers[layer], name, layer < kFirstUserLayer ? 16 : 0);
    }
    if constexpr (TransferFunction::IsReading())
    {
        RegisterDefaultTagsAndLayers();
        for (size_t i = 0; i < tags.size(); ++i)
            RegisterTag(kFirstUserTag + static_cast<unsigned>(i), tags[i]);
        // The built-in layers keep their names whatever was stored.
        for (unsigned layer = kFirstUserLayer; layer < kLayerCount; ++layer)
            RegisterLayer(layer, layers[layer]);
    }
}
