/*
 * Finds resources by lower-cased path and loads the objects they depend on. Reading data or
 * calling SetDependencies leaves the dependency list sorted by instance ID; FindDependency needs
 * that order for its binary search, and LoadDependencies calls it for each object it walks.
 */
#include "Runtime/Misc/ResourceManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(ResourceManager, false)
IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

template <class TransferFunction>
void ResourceManager_Dependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Object, "m_Object");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    if (TransferFunction::IsReading())
        SortDependencies();
}

std::string ResourceManager::ToLowerPath(const std::string& path)
{
    return ToLower(path);
}

ResourceManager::Range ResourceManager::FindEntries(const std::string& path) const
{
    // Several objects may share a path, so the result is a range; an unknown path gives an empty
    // one, with both iterators equal.
    return m_Container.equal_range(ToLowerPath(path));
}

void ResourceManager::SetDependencies(std::vector<ResourceManager_Dependency> dependencies)
{
    m_DependentAssets = std::move(dependencies);
    SortDependencies();
}

void ResourceManager::SortDependencies()
{
    // Stable, so that entries with the same instance ID keep their order and the search finds the
    // one listed first.
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
                     [](const ResourceManager_Dependency& a, const ResourceManager_Dependency& b) {
                         return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
                     });
}

const ResourceManager_Dependency* ResourceManager::FindDependency(int instanceID) const
{
    auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
                                  [](const ResourceManager_Dependency& entry, int id) { return entry.m_Object.GetInstanceID() < id; });
    // The search stops at the first ID not below the wanted one, which may be larger: with entries
    // 10 and 30, looking for 20 lands on 30 and gives null.
    return found != m_DependentAssets.end() && found->m_Object.GetInstanceID() == instanceID ? &*found : nullptr;
}

void ResourceManager::LoadDependencies(int instanceID)
{
    // A work list, not recursion: the chain is as long as the data make it.
    std::set<int> visited;
    std::vector<int> pending{instanceID};
    while (!pending.empty())
    {
        const int current = pending.back();
        pending.pop_back();
        // Ends cycles: if A and B need each other, A comes off the list a second time and is
        // skipped.
        if (visited.count(current) != 0)
            continue;
        const ResourceManager_Dependency* entry = FindDependency(current);
        if (entry == nullptr)
            continue;
        visited.insert(current);
        // Reversed onto the stack so that dependencies load in their listed order.
        for (auto it = entry->m_Dependencies.rbegin(); it != entry->m_Dependencies.rend(); ++it)
        {
            // Turning the reference into a pointer is what loads the object; one that gives null
            // is dropped and the walk goes on.
            Object* dependency = *it;
            if (dependency != nullptr)
                pending.push_back(dependency->GetInstanceID());
        }
    }
}

ResourceManager& GetResourceManager()
{
    return static_cast<ResourceManager&>(*GetManagerByIndex(kResourceManagerSlot));
}

ResourceManager* GetResourceManagerIfExists()
{
    return static_cast<ResourceManager*>(GetManagerByIndexIfExists(kResourceManagerSlot));
}

bool IsPathInFolder(const std::string& key, const std::string& folder)
{
    if (key.size() < folder.size() || CompareIgnoreCase(key.substr(0, folder.size()), folder) != 0)
        return false;
    // The folder "ui" holds "ui" and "ui/icon" but not "uikit". Equal sizes are tested before the
    // key is indexed just past the prefix.
    return folder.empty() || folder.back() == '/' || key.size() == folder.size() || key[folder.size()] == '/';
}
