#pragma once
// Navigation meshes for the tests: baked from the JSON under Meshes/ by the Python baker, and
// answers about them from the independent reference script.
#include <string>
#include <vector>

#include "Runtime/NavMeshCore/NavMeshQuery.h"

namespace navtest
{
// The set file the baker writes for a mesh file under Meshes/ (or for JSON text when `json`).
std::vector<uint8_t> BakeMeshFile(const std::string& name);
std::vector<uint8_t> BakeMeshJson(const std::string& json);
std::string MeshPath(const std::string& name);
// Runs the reference script with a command and arguments; its standard output.
std::string RunNavReference(const std::string& arguments);
double ReferenceShortest(const std::string& mesh, float sx, float sz, float ex, float ez);
// Distance of each (x, z) point to the union of the mesh's ground polygons.
std::vector<double> ReferenceDistances(const std::string& mesh, const std::vector<float>& xz);

// A mesh loaded from set bytes and destroyed with the holder.
struct LoadedMesh
{
    explicit LoadedMesh(const std::vector<uint8_t>& bytes);
    ~LoadedMesh();
    TiledNavMesh* mesh = nullptr;
    NavStatus status = 0;
};
}
