/*
 * Keeps one process-wide table of accepted old names for types and fields. Callbacks registered
 * during static initialisation create and destroy it; in between, the register functions fill it
 * and the lookups read it. Without a table, registration does nothing and lookups find nothing, so
 * a name registered before start-up is lost.
 */
#include "Runtime/Serialize/TransferNameConversions.h"

#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
TransferNameConversions* gTransferNameConversions = nullptr;

void CreateTransferNameConversions()
{
    gTransferNameConversions = NewObjectWithLabel<TransferNameConversions>(kMemManager);
}

void DestroyTransferNameConversions()
{
    DeleteObjectWithLabel(gTransferNameConversions, kMemManager);
}

// The comma expression exists for its side effect: initialising this constant registers the two
// callbacks, and the stored value is just true.
const bool gTransferNameConversionsCallbacksRegistered =
    (RegisterInitializeAndCleanupCallbacks(&CreateTransferNameConversions, &DestroyTransferNameConversions), true);

// Each row is {old, new} and holds in that direction only. Rows are not chained: "vector_map" may
// become "map" and "map" may become "vector", but these rows do not allow "vector_map" to become
// "vector".
const char* const kDefaultTypeNameConversions[][2] = {
    {"PPtr<TransformComponent>", "PPtr<Transform>"},
    {"PPtr<FileTexture>", "PPtr<Texture2D>"},
    {"PPtr<FileTexture>", "PPtr<Texture>"},
    {"PPtr<Animation>", "PPtr<AnimationClip>"},
    {"PPtr<GOComponent>", "PPtr<Component>"},
    {"PPtr<Script>", "PPtr<TextAsset>"},
    {"UniqueIdentifier", "GUID"},
    {"Vector3f", "Vector2f"},
    {"Vector3f", "Vector4f"},
    {"vector_set", "set"},
    {"vector_map", "map"},
    {"map", "vector"},
    {"set", "vector"},
    {"list", "vector"},
    {"deque", "vector"},
    {"dynamic_array", "vector"},
    {"TypelessData", "dynamic_array"},
    {"tricky_vector", "vector"},
    {"PPtr<DataTemplate>", "PPtr<Prefab>"},
    {"PPtr<EditorExtension>", "PPtr<Object>"},
    {"GUIStyle", "vector"},
    {"Generic Mono", "GUIStyle"},
    {"Generic Mono", "RectOffset"},
    {"Generic Mono", "GUIStyleState"},
    {"PPtr<$Texture2D>", "PPtr<Texture2D>"},
    {"PPtr<$Font>", "PPtr<Font>"},
    {"PPtr<AvatarBodyMask>", "PPtr<AvatarMask>"},
    {"AvatarSkeletonMaskElement", "TransformMaskElement"},
};
}

TransferNameConversions* GetTransferNameConversions()
{
    return gTransferNameConversions;
}

void RegisterFieldRename(const char* className, const char* oldFieldName, const char* newFieldName)
{
    // Keyed by the new name, since that is what a lookup starts from. A field can gather several
    // old names; a repeated one is ignored.
    if (gTransferNameConversions != nullptr)
        gTransferNameConversions->m_FieldRenames[{className, newFieldName}].insert(oldFieldName);
}

void RegisterAllowTypeNameConversion(const char* oldTypeName, const char* newTypeName)
{
    // A multimap would store a repeated pair twice, so the lookup comes first and registering the
    // defaults again adds nothing.
    if (gTransferNameConversions == nullptr || IsAllowedTypeNameConversion(oldTypeName, newTypeName))
        return;
    gTransferNameConversions->m_AllowTypeNameConversions.emplace(oldTypeName, newTypeName);
}

void RegisterDefaultTypeNameConversions()
{
    for (const auto& conversion : kDefaultTypeNameConversions)
        RegisterAllowTypeNameConversion(conversion[0], conversion[1]);
}

bool IsAllowedTypeNameConversion(const char* oldTypeName, const char* newTypeName)
{
    if (gTransferNameConversions == nullptr)
        return false;
    // One old name can have several new ones, as "Vector3f" does, so the whole range is compared
    // by text.
    auto range = gTransferNameConversions->m_AllowTypeNameConversions.equal_range(oldTypeName);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (std::strcmp(it->second, newTypeName) == 0)
            return true;
    }
    return false;
}

const TransferNameConversions::OldNames* GetOldFieldNames(const char* className, const char* newFieldName)
{
    if (gTransferNameConversions == nullptr)
        return nullptr;
    // The returned pointer leads into the table and is valid until the table is cleared or
    // destroyed.
    auto found = gTransferNameConversions->m_FieldRenames.find({className, newFieldName});
    return found != gTransferNameConversions->m_FieldRenames.end() ? &found->second : nullptr;
}

void ClearTransferNameConversions()
{
    if (gTransferNameConversions == nullptr)
        return;
    gTransferNameConversions->m_AllowTypeNameConversions.clear();
    gTransferNameConversions->m_FieldRenames.clear();
}
