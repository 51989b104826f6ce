// Loading compressed meshes (their stored bytes read from a file, then the mesh read from them:
// the packed bit vectors expanded into vertices and indices) against only reading the same
// bytes from the file. 100,000 vertices in all, as two meshes of 50,000: a mesh holds at most
// 65,535.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "Tests/Support/TemporaryFolder.h"
#include "bench/BestSeconds.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"

namespace
{
// Writes compressed grid meshes to temporary files, then times reading and deserializing them
// against reading them alone. Both timings go through ReadFile with the same paths and buffer, so
// the difference between them is the cost of deserializing. The exit status also depends on the
// loaded meshes having the expected number of vertices in total.
constexpr int kMeshes = 2;
constexpr int kVerticesPerMesh = 50000;
constexpr int kRuns = 20;

// A wavy grid of 250 x 200 vertices with normals, tangents and UVs, compressed at level 2.
Mesh* MakeGridMesh()
{
    // kVerticesPerMesh must be a multiple of columns: otherwise rows rounds down and the vertex
    // check at the end of main fails.
    const int columns = 250, rows = kVerticesPerMesh / columns;
    std::vector<Vector3f> positions, normals;
    std::vector<Vector4f> tangents;
    std::vector<Vector2f> uvs;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
        {
            const float height = 0.25f * std::sin(x * 0.1f) * std::cos(y * 0.13f);
            positions.emplace_back(float(x) * 0.1f, height, float(y) * 0.1f);
            // The y component of 1 means the length is never zero, so the division below is always
            // defined.
            const Vector3f n(-0.1f * std::cos(x * 0.1f), 1.0f, 0.05f * std::sin(y * 0.13f));
            normals.push_back(n / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z));
            tangents.emplace_back(1.0f, 0.0f, 0.0f, 1.0f);
            uvs.emplace_back(float(x) / float(columns - 1), float(y) / float(rows - 1));
        }
    std::vector<UInt32> indices;
    for (int y = 0; y + 1 < rows; ++y)
        for (int x = 0; x + 1 < columns; ++x)
        {
            // Two triangles per cell sharing the edge b-c. The first cell has a = 0, b = 1, c =
            // 250, d = 251 and yields 0, 250, 1 and 1, 250, 251.
            const UInt32 a = UInt32(y * columns + x), b = a + 1, c = a + UInt32(columns), d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    Mesh* mesh = NewMesh(positions, indices);
    mesh->SetNormals(normals.data(), int(normals.size()));
    mesh->SetTangents(tangents.data(), int(tangents.size()));
    mesh->SetUV(0, uvs.data(), int(uvs.size()));
    // Has to be set before main calls WriteMesh, so that the stored bytes are the compressed form.
    mesh->SetMeshCompression(2);
    return mesh;
}

// Takes the size from the end position, then reads everything at once. A file that cannot be
// opened or is read short leaves out empty, so no partial contents reach the caller.
void ReadFile(const std::string& path, DynamicArray<UInt8>& out)
{
    out.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return;
    std::fseek(file, 0, SEEK_END);
    out.resize(size_t(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    if (std::fread(out.data(), 1, out.size(), file) != out.size())
        out.clear();
    std::fclose(file);
}

}

int main()
{
    InitializeEngineRuntime();
    // Removed with whatever is in it at every return.
    const TemporaryFolder temporary("korva-mesh-load");
    const char* const folder = temporary.Path().c_str();
    if (temporary.Path().empty())
        return 1;
    std::vector<std::string> paths;
    size_t storedBytes = 0;
    for (int i = 0; i < kMeshes; ++i)
    {
        Mesh* mesh = MakeGridMesh();
        const std::vector<UInt8> bytes = WriteMesh(*mesh);
        DestroyMesh(mesh);
        paths.push_back(std::string(folder) + "/mesh" + std::to_string(i) + ".bytes");
        FILE* file = std::fopen(paths.back().c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return 1;
        std::fclose(file);
        storedBytes += bytes.size();
    }

    // The target meshes are created outside the timed part and reused, so every run reads over
    // what the previous one loaded.
    std::vector<Mesh*> meshes;
    for (int i = 0; i < kMeshes; ++i)
        meshes.push_back(NewMesh());
    DynamicArray<UInt8> data;
    const double load = BestSeconds(kRuns, [&] {
        for (int i = 0; i < kMeshes; ++i)
        {
            // The load time includes this read: 12 ms against 2 ms would print a ratio of 6, with
            // 10 ms spent on deserializing.
            ReadFile(paths[i], data);
            ReadObjectFromVector(*meshes[i], data, 0);
        }
    });
    const double read = BestSeconds(kRuns, [&] {
        for (int i = 0; i < kMeshes; ++i)
            ReadFile(paths[i], data);
    });
    int vertices = 0;
    for (Mesh* mesh : meshes)
    {
        // The count has to be taken before the mesh is destroyed.
        vertices += mesh->GetVertexCount();
        DestroyMesh(mesh);
    }
    std::printf("Loading %d compressed vertices (%zu stored bytes): %.3f ms; reading the bytes: %.3f ms; ratio %.1f\n",
                vertices, storedBytes, load * 1e3, read * 1e3, load / read);
    return vertices == kMeshes * kVerticesPerMesh ? 0 : 1;
}
