#pragma once

#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/PersistentManager.h"

// The persistent manager that knows files by path name: names match ignoring ASCII case and are
// reported in the letter case of their first insertion.
class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int cachedBlocksPerFile) : PersistentManager(cachedBlocksPerFile) {}

    int InsertPathName(const char* path, bool create) override;
    int InsertPathNameInternal(const std::string& path, bool create) override;
    std::string PathIDToPathName(int index) override;
    std::string PathIDToPathNameStd(int index) override;

private:
    std::map<std::string, int> m_PathToIndex;  // lower-cased name to index
    std::vector<std::string> m_IndexToPath;    // as first inserted
};
