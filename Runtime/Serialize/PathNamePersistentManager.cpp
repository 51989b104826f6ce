/*
 * Gives each path name a fixed index, found again through the lower-cased name; PersistentManager
 * keeps its per-file entries under the same index.
 */
#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Utilities/TextUtilities.h"

int PathNamePersistentManager::InsertPathName(const char* path, bool create)
{
    return InsertPathNameInternal(std::string(path), create);
}

int PathNamePersistentManager::InsertPathNameInternal(const std::string& path, bool create)
{
    Mutex::AutoLock lock(GetMainMutex());
    std::string key = ToLower(path);
    auto found = m_PathToIndex.find(key);
    if (found != m_PathToIndex.end())
        return found->second;
    if (!create)
        return -1;
    // The size before the push is the new index: after two names the third gets 2.
    // AppendStreamEntry must follow, or the base tables have no entry for it.
    const int index = static_cast<int>(m_IndexToPath.size());
    m_PathToIndex.emplace(std::move(key), index);
    m_IndexToPath.push_back(path);
    AppendStreamEntry();
    return index;
}

std::string PathNamePersistentManager::PathIDToPathName(int index)
{
    Mutex::AutoLock lock(GetMainMutex());
    return m_IndexToPath[index];
}

std::string PathNamePersistentManager::PathIDToPathNameStd(int index)
{
    return PathIDToPathName(index);
}
