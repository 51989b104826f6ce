#pragma once
// The table of the application's resources (manager slot 13): assets the build marked as loadable
// by path, each with the objects it needs loaded with it.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/PPtr.h"

struct ResourceManager_Dependency
{
    DECLARE_SERIALIZE(ResourceManager_Dependency)

    PPtr<Object> m_Object;
    std::vector<PPtr<Object>> m_Dependencies;
};

class ResourceManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(ResourceManager, GlobalGameManager, 147)
    DECLARE_OBJECT_SERIALIZE()

public:
    // Lower-case path to object; one entry per object, equal paths in the order they were read.
    using Container = std::multimap<std::string, PPtr<Object>>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;

    ResourceManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    bool IgnoreInDependencyScan() override { return true; }

    // The entries whose key equals the path lower-cased (ASCII).
    Range FindEntries(const std::string& path) const;
    const Container& GetAllEntries() const { return m_Container; }
    // Loads everything the object needs, transitively; a cycle ends.
    void LoadDependencies(int instanceID);

    // For the content builder: a path (lower-cased here) and the objects an entry needs.
    void AddEntry(const std::string& path, PPtr<Object> object) { m_Container.emplace(ToLowerPath(path), object); }
    void SetDependencies(std::vector<ResourceManager_Dependency> dependencies);

    static std::string ToLowerPath(const std::string& path);

private:
    const ResourceManager_Dependency* FindDependency(int instanceID) const;
    void SortDependencies();

    Container m_Container;
    std::vector<ResourceManager_Dependency> m_DependentAssets;  // by m_Object's instance ID after reading
};

ResourceManager& GetResourceManager();
ResourceManager* GetResourceManagerIfExists();

// True when the key lies in the folder: it starts with the folder (ASCII case ignored), and the
// folder is empty, ends with "/", equals the key, or is followed in the key by "/".
bool IsPathInFolder(const std::string& key, const std::string& folder);
