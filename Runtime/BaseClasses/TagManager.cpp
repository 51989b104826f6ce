/*
 * Keeps the process-wide tables that turn tag and layer names into numbers and back. The tables
 * are made and destroyed by callbacks registered during static initialization; until they exist,
 * registrations do nothing and look-ups find nothing. Reading the tag manager empties them, enters
 * the built-in names and then the project's, so a built-in name wins over a later duplicate. A
 * version number rises when a tag number's name may have changed, which lets readers keep a name
 * instead of looking it up again.
 */
#include "Runtime/BaseClasses/TagManager.h"

#include <cstring>
#include <map>

#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(TagManager, false)
IMPLEMENT_OBJECT_SERIALIZE(TagManager)

namespace
{
// Orders names by their bytes, so look-ups are case-sensitive: "Player" and "player" are two
// names.
struct ByteLess
{
    bool operator()(const std::string& a, const std::string& b) const { return a.compare(b) < 0; }
};

using NameToNumberMap = std::map<std::string, unsigned, ByteLess, LabelledStlAllocator<std::pair<const std::string, unsigned>, kMemPermanent>>;
using NumberToNameMap = std::map<unsigned, std::string, std::less<unsigned>, LabelledStlAllocator<std::pair<const unsigned, std::string>, kMemPermanent>>;

NameToNumberMap* gTagNameToNumber = nullptr;
// Filled independently of the name table: a number may stand here with a name that belongs to
// another number there.
NumberToNameMap* gTagNumberToName = nullptr;
NameToNumberMap* gLayerNameToNumber = nullptr;
// Indexed by layer number; an empty string marks a slot RegisterLayer may still fill.
std::string gLayerNames[kLayerCount];
const std::string kEmptyLayerName;
uint64_t gTagNamesVersion = 0;

void CreateTagTables()
{
    gTagNameToNumber = NewObjectWithLabel<NameToNumberMap>(kMemResource);
    gTagNumberToName = NewObjectWithLabel<NumberToNameMap>(kMemResource);
    gLayerNameToNumber = NewObjectWithLabel<NameToNumberMap>(kMemResource);
    ++gTagNamesVersion;
}

void DestroyTagTables()
{
    DeleteObjectWithLabel(gTagNameToNumber, kMemResource);
    DeleteObjectWithLabel(gTagNumberToName, kMemResource);
    DeleteObjectWithLabel(gLayerNameToNumber, kMemResource);
    for (std::string& name : gLayerNames)
        name.clear();
    ++gTagNamesVersion;
}

// The initializer runs for its side effect; the comma only supplies the value.
const bool gTagTablesRegistered = (RegisterInitializeAndCleanupCallbacks(&CreateTagTables, &DestroyTagTables), true);

// Registration messages name the tag manager when it is in its slot.
void LogRegistrationMessage(const std::string& message)
{
    Object* tagManager = GetManagerByIndexOrNull(kTagManagerSlot);
    LogMessage(message.c_str(), 0, "", __LINE__, kLogPlain, tagManager != nullptr ? tagManager->GetInstanceID() : 0, 0);
}

struct BuiltinName
{
    unsigned number;
    const char* name;
};

const BuiltinName kBuiltinTags[] = {
    {kUntagged, "Untagged"}, {kRespawnTag, "Respawn"}, {kFinishTag, "Finish"}, {kEditorOnlyTag, "EditorOnly"},
    {kMainCameraTag, "MainCamera"}, {kGameControllerTag, "GameController"}, {kPlayerTag, "Player"},
};

const BuiltinName kBuiltinLayers[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}};
}

// Each table accepts or refuses on its own. Registering 20001 as "Player" logs one message: the
// name keeps number 6, while 20001 still gives "Player". Empty names may repeat without a message
// about the name.
void RegisterTag(unsigned tag, const std::string& name)
{
    if (gTagNameToNumber == nullptr)
        return;
    if (!gTagNameToNumber->emplace(name, tag).second && !name.empty())
        LogRegistrationMessage("Default GameObject Tag: " + name + " already registered");
    if (!gTagNumberToName->emplace(tag, name).second)
        LogRegistrationMessage("Default GameObject Tag for name: " + name + " already registered");
    else
        ++gTagNamesVersion;
}

void RegisterLayer(unsigned layer, const std::string& name)
{
    if (gLayerNameToNumber == nullptr || layer >= kLayerCount)
        return;
    if (!gLayerNameToNumber->emplace(name, layer).second && !name.empty())
        LogRegistrationMessage("Default GameObject BitMask: " + name + " already registered");
    if (gLayerNames[layer].empty())
        gLayerNames[layer] = name;
    else
        LogRegistrationMessage("Default GameObject BitMask for name: " + name + " already registered");
}

void RegisterDefaultTagsAndLayers()
{
    if (gTagNameToNumber == nullptr)
        return;
    // Registration never replaces an entry, so without this emptying a second load would keep the
    // names of the first.
    gTagNameToNumber->clear();
    gTagNumberToName->clear();
    ++gTagNamesVersion;
    gLayerNameToNumber->clear();
    for (std::string& name : gLayerNames)
        name.clear();
    for (const BuiltinName& tag : kBuiltinTags)
        RegisterTag(tag.number, tag.name);
    for (const BuiltinName& layer : kBuiltinLayers)
        RegisterLayer(layer.number, layer.name);
}

int StringToTag(const std::string& name)
{
    if (gTagNameToNumber == nullptr)
        return -1;
    auto found = gTagNameToNumber->find(name);
    return found != gTagNameToNumber->end() ? static_cast<int>(found->second) : -1;
}

// Returns a copy, which outlives a later emptying of the table.
std::string TagToString(unsigned tag)
{
    if (gTagNumberToName == nullptr)
        return std::string();
    auto found = gTagNumberToName->find(tag);
    return found != gTagNumberToName->end() ? found->second : std::string();
}

uint64_t TagNamesVersion()
{
    return gTagNamesVersion;
}

int StringToLayer(const std::string& name)
{
    if (gLayerNameToNumber == nullptr)
        return -1;
    auto found = gLayerNameToNumber->find(name);
    return found != gLayerNameToNumber->end() ? static_cast<int>(found->second) : -1;
}

// The reference stays bound to the layer's slot, so its text changes when the layers are
// registered anew.
const std::string& LayerToString(unsigned layer)
{
    if (layer >= kLayerCount)
    {
        ErrorString("Layer index out of bounds");
        return kEmptyLayerName;
    }
    return gLayerNames[layer];
}

// Only the position in the list carries the number: on reading, index 0 becomes 20000 and index 1
// becomes 20001.
std::vector<std::string> TagManagerDetail::CollectUserTags()
{
    std::vector<std::string> tags;
    if (gTagNumberToName != nullptr)
    {
        for (auto it = gTagNumberToName->lower_bound(kFirstUserTag); it != gTagNumberToName->end() && it->first <= kLastUserTag; ++it)
            tags.push_back(it->second);
    }
    // An empty name that already ends the list is not doubled, so repeated saving and loading does
    // not lengthen it.
    if (tags.empty() || !tags.back().empty())
        tags.emplace_back();
    return tags;
}
