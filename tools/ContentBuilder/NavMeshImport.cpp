/*
 * Accepts a baked navigation mesh set only after a trial load, then stores the file's bytes
 * unchanged in the asset's fields.
 */
#include "tools/ContentBuilder/NavMeshImport.h"

#include <cstdint>
#include <vector>

#include "Runtime/NavMeshCore/TiledNavMesh.h"

bool ImportNavMeshSet(const std::string& bytes, const std::string& file, nlohmann::json& fields, std::string& error)
{
    // "TESM" in the file: the magic 'MSET' as a little-endian word.
    if (bytes.size() < 4 || bytes.compare(0, 4, "TESM") != 0)
    {
        error = file + " is not a navigation mesh set file";
        return false;
    }
    TiledNavMesh* mesh = TiledNavMesh::Create();
    const NavStatus status =
        mesh != nullptr ? mesh->InitFromSetData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) : kNavFailure;
    // The mesh served only for the check, so it goes before the status is tested and neither exit
    // has to free it.
    TiledNavMesh::Destroy(mesh);
    if (NavStatusFailed(status))
    {
        error = file + ": the navigation mesh does not load (status " + std::to_string(status) + ")";
        return false;
    }
    // Becomes a JSON array with one number from 0 to 255 per byte.
    fields["m_MeshData"] = nlohmann::json(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return true;
}
