#pragma once
// Mesh geometry for the content builder: one of the primitive shapes, or a Wavefront OBJ file.
#include <string>

#include <nlohmann/json.hpp>

class Mesh;

// import: {"primitive": "sphere" | "capsule" | "cylinder" | "cube" | "plane" | "quad"} or
// {"obj": path relative to the asset's folder}. False with the reason (an OBJ error names its line).
bool ImportMesh(const nlohmann::json& import, const std::string& contentFolder, const std::string& assetFolder,
                Mesh& mesh, std::string& error);

// Reads OBJ text: "v", "vt", "vn" and "f" lines (faces of three or more corners, given as v,
// v/vt, v//vn or v/vt/vn, negative indices counting back), other lines ignored. Corners with the
// same indices share one vertex; polygons become triangle fans. Normals are recalculated when
// the file gives none.
bool ReadObjMesh(const std::string& text, Mesh& mesh, std::string& error);
