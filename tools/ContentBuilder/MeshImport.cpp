/*
 * Turns an import's JSON into geometry inside the caller's Mesh. ImportMesh picks the source: a
 * shape name goes to FillPrimitiveMesh, while an OBJ file is read whole and its text handed to
 * ReadObjMesh. That parser gathers positions, uvs and normals, joins face corners into shared
 * vertices, and touches the mesh only after the whole text has parsed. Errors travel back as text,
 * with the line number put in front by the parser and the file's path by ImportMesh.
 */
#include "tools/ContentBuilder/MeshImport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "tools/PrimitiveMeshes/PrimitiveMeshes.h"

namespace fs = std::filesystem;

namespace
{
// One corner's 1-based indices made 0-based; -1 for an index not given. False when out of range.
bool ResolveIndex(long given, size_t count, int& index)
{
    // Positive indices count from 1 and negative ones back from the latest element: with count 5,
    // 2 becomes 1 and -1 becomes 4. Since 0 fits neither branch, callers must skip the call for an
    // optional index left at 0.
    if (given > 0 && size_t(given) <= count)
        index = int(given - 1);
    else if (given < 0 && size_t(-given) <= count)
        index = int(long(count) + given);
    else
        return false;
    return true;
}
}

bool ReadObjMesh(const std::string& text, Mesh& mesh, std::string& error)
{
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    // These three run in parallel, one element per finished vertex, so each new corner must push
    // to all of them.
    std::vector<Vector3f> outPositions, outNormals;
    std::vector<Vector2f> outUVs;
    std::vector<unsigned> triangles;
    std::map<std::tuple<int, int, int>, unsigned> corners;
    bool hasNormals = false;
    bool hasUVs = false;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line))
    {
        ++lineNumber;
        std::istringstream words(line);
        std::string kind;
        // A line without words fails the read. A trailing carriage return is whitespace to these
        // reads, so CRLF text parses the same.
        if (!(words >> kind) || kind[0] == '#')
            continue;
        auto fail = [&](const std::string& message) {
            error = "line " + std::to_string(lineNumber) + ": " + message;
            return false;
        };
        if (kind == "v" || kind == "vn")
        {
            Vector3f value;
            if (!(words >> value.x >> value.y >> value.z))
                return fail("expected three numbers");
            (kind == "v" ? positions : normals).push_back(value);
        }
        else if (kind == "vt")
        {
            Vector2f value;
            if (!(words >> value.x >> value.y))
                return fail("expected two numbers");
            uvs.push_back(value);
        }
        else if (kind == "f")
        {
            std::vector<unsigned> face;
            std::string corner;
            while (words >> corner)
            {
                // OBJ indices start at 1, which leaves 0 free to mean "not given".
                long given[3] = {0, 0, 0};
                size_t start = 0;
                // For "3//7" the first pass stores 3, the second finds nothing between the slashes
                // and leaves 0, and the third stores 7 and stops for want of a slash.
                for (int part = 0; part < 3 && start <= corner.size(); ++part)
                {
                    const size_t slash = corner.find('/', start);
                    const std::string number = corner.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                    if (!number.empty())
                    {
                        char* end = nullptr;
                        given[part] = std::strtol(number.c_str(), &end, 10);
                        if (*end != '\0')
                            return fail("bad face corner \"" + corner + "\"");
                    }
                    if (slash == std::string::npos)
                        break;
                    start = slash + 1;
                }
                int position = -1, uv = -1, normal = -1;
                // The position is mandatory, so its 0 is an error. The counts are those read so
                // far, so a face can only use elements from lines above it.
                if (!ResolveIndex(given[0], positions.size(), position) ||
                    (given[1] != 0 && !ResolveIndex(given[1], uvs.size(), uv)) ||
                    (given[2] != 0 && !ResolveIndex(given[2], normals.size(), normal)))
                    return fail("face corner \"" + corner + "\" refers to a vertex that does not exist");
                hasUVs = hasUVs || uv != -1;
                hasNormals = hasNormals || normal != -1;
                const auto key = std::make_tuple(position, uv, normal);
                auto found = corners.find(key);
                if (found == corners.end())
                {
                    // The new vertex's index is the size before the pushes below.
                    found = corners.emplace(key, unsigned(outPositions.size())).first;
                    outPositions.push_back(positions[position]);
                    // Fillers keep the arrays the same length when only some corners carry a uv or
                    // normal.
                    outUVs.push_back(uv != -1 ? uvs[uv] : Vector2f(0, 0));
                    outNormals.push_back(normal != -1 ? normals[normal] : Vector3f(0, 0, 0));
                }
                face.push_back(found->second);
            }
            if (face.size() < 3)
                return fail("a face needs three corners");
            // Corners a b c d e give a-b-c, a-c-d and a-d-e, keeping the winding of the face.
            for (size_t i = 2; i < face.size(); ++i)
                triangles.insert(triangles.end(), {face[0], face[i - 1], face[i]});
        }
    }
    if (triangles.empty())
    {
        error = "the file has no faces";
        return false;
    }
    // Counts finished vertices, not "v" lines: a cube with 8 positions and a separate normal per
    // side needs 24.
    if (outPositions.size() > 65535)
    {
        error = "more than 65535 vertices";
        return false;
    }
    const int count = int(outPositions.size());
    mesh.Clear(false);
    mesh.SetVertices(outPositions.data(), count);
    if (hasUVs)
        mesh.SetUV(0, outUVs.data(), count);
    if (hasNormals)
        mesh.SetNormals(outNormals.data(), count);
    if (!mesh.SetTriangles(triangles.data(), int(triangles.size()), 0, kPrimitiveTriangles, 0))
    {
        error = "the mesh refused the triangles";
        return false;
    }
    // Comes after SetTriangles because the normals are worked out from the triangles.
    if (!hasNormals)
        mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    return true;
}

bool ImportMesh(const nlohmann::json& import, const std::string& contentFolder, const std::string& assetFolder,
                Mesh& mesh, std::string& error)
{
    // The order matters: once there is one entry and a known key, begin() is that key's value and
    // can be tested for being a string.
    if (import.size() != 1 || !(import.contains("primitive") || import.contains("obj")) || !import.begin()->is_string())
    {
        error = "import: a mesh is {\"primitive\": shape} or {\"obj\": file}";
        return false;
    }
    if (import.contains("primitive"))
    {
        static const std::map<std::string, PrimitiveShape> kShapes = {
            {"sphere", kPrimitiveSphere}, {"capsule", kPrimitiveCapsule}, {"cylinder", kPrimitiveCylinder},
            {"cube", kPrimitiveCube},     {"plane", kPrimitivePlane},     {"quad", kPrimitiveQuad}};
        auto found = kShapes.find(import["primitive"].get<std::string>());
        if (found == kShapes.end())
        {
            error = "import: no primitive shape \"" + import["primitive"].get<std::string>() + "\"";
            return false;
        }
        FillPrimitiveMesh(found->second, mesh);
        return true;
    }
    const fs::path relative = fs::path(assetFolder) / import["obj"].get<std::string>();
    // Any ".." part is refused, even in a path such as "a/../b.obj" that would end up inside the
    // folder.
    for (const auto& part : relative)
    {
        if (part == "..")
        {
            error = "import: the OBJ file must lie inside the content folder";
            return false;
        }
    }
    std::ifstream stream(fs::path(contentFolder) / relative, std::ios::binary);
    if (!stream)
    {
        error = "import: " + relative.generic_string() + " cannot be read";
        return false;
    }
    std::stringstream text;
    text << stream.rdbuf();
    if (!ReadObjMesh(text.str(), mesh, error))
    {
        error = relative.generic_string() + ": " + error;
        return false;
    }
    return true;
}
