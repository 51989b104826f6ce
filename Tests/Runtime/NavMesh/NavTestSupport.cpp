/*
 * Runs two Python scripts as child processes, one to turn mesh JSON into set bytes and one to
 * answer geometry questions about the mesh files. Baking passes through temporary files that are
 * removed once read. Bytes from either baking function can go to LoadedMesh, which keeps the load
 * status for the test to check.
 */
#include "Tests/Runtime/NavMesh/NavTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "Tests/Support/ProcessRun.h"

namespace navtest
{
namespace
{
// The process id keeps test processes running side by side apart, and the counter keeps calls
// within one process apart: process 4242 gets korva-nav-4242-0.bin, then korva-nav-4242-1.bin.
std::string TempPath(const std::string& suffix)
{
    static int counter = 0;
    return (std::filesystem::temp_directory_path() /
            ("korva-nav-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + suffix))
        .string();
}

std::vector<uint8_t> Bake(const std::string& jsonPath)
{
    const std::string output = TempPath(".bin");
    const ProcessRun run = RunProcess(std::string("/usr/bin/python3 '") + KORVA_NAVMESH_BAKER + "' '" + jsonPath + "' '" + output + "'");
    // A failed bake is recorded without stopping here; if no output file was written, the caller
    // gets an empty vector.
    EXPECT_EQ(run.status, 0) << run.output;
    std::ifstream file(output, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(output);
    return bytes;
}
}

std::string MeshPath(const std::string& name)
{
    return std::string(KORVA_NAVMESH_TEST_DIR) + "/Meshes/" + name;
}

std::vector<uint8_t> BakeMeshFile(const std::string& name)
{
    return Bake(MeshPath(name));
}

std::vector<uint8_t> BakeMeshJson(const std::string& json)
{
    const std::string input = TempPath(".json");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // baker opens the file.
    std::ofstream(input) << json;
    std::vector<uint8_t> bytes = Bake(input);
    std::filesystem::remove(input);
    return bytes;
}

std::string RunNavReference(const std::string& arguments)
{
    return RunProcessOutput(std::string("/usr/bin/python3 '") + KORVA_NAVMESH_TEST_DIR + "/nav_reference.py' " + arguments);
}

double ReferenceShortest(const std::string& mesh, float sx, float sz, float ex, float ez)
{
    std::ostringstream arguments;
    arguments << "shortest '" << MeshPath(mesh) << "' " << sx << " " << sz << " " << ex << " " << ez;
    const std::string output = RunNavReference(arguments.str());
    EXPECT_FALSE(output.empty());
    return std::strtod(output.c_str(), nullptr);
}

std::vector<double> ReferenceDistances(const std::string& mesh, const std::vector<float>& xz)
{
    std::ostringstream arguments;
    // Nine significant digits carry a float to the script without loss.
    arguments.precision(9);
    arguments << "distances '" << MeshPath(mesh) << "'";
    for (float value : xz)
        arguments << " " << value;
    std::istringstream lines(RunNavReference(arguments.str()));
    std::vector<double> distances;
    double distance;
    while (lines >> distance)
        distances.push_back(distance);
    // One distance is due per pair, so six floats must give three.
    EXPECT_EQ(distances.size(), xz.size() / 2);
    return distances;
}

LoadedMesh::LoadedMesh(const std::vector<uint8_t>& bytes)
{
    mesh = TiledNavMesh::Create();
    status = mesh->InitFromSetData(bytes.data(), bytes.size());
}

LoadedMesh::~LoadedMesh()
{
    TiledNavMesh::Destroy(mesh);
}
}
