#pragma once
// Navigation meshes for the content builder: a baked set file of tiles kept as the NavMesh
// asset's m_MeshData.
#include <string>

#include <nlohmann/json.hpp>

// bytes: the file given by the import's "navmesh" key (named file in messages). Checks that the
// navigation core loads it as it stands, then sets fields["m_MeshData"] to its bytes. False with
// the reason otherwise.
bool ImportNavMeshSet(const std::string& bytes, const std::string& file, nlohmann::json& fields, std::string& error);
