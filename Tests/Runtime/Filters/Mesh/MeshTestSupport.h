#pragma once

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"

// Registers the engine's classes with the mesh classes and numbers the messages, once per test
// program.
void EnsureMeshRuntime();
// A new mesh as code creates it (reset, awake mode 4); destroy it with DestroyMesh.
Mesh* NewMesh();
void DestroyMesh(Mesh* mesh);
// A mesh of the positions with one submesh of 32-bit indices of the topology.
Mesh* NewMesh(const std::vector<Vector3f>& positions, const std::vector<UInt32>& indices, int topology = kPrimitiveTriangles);
// The mesh's stored bytes (uncompressed unless its compression level says otherwise).
std::vector<UInt8> WriteMesh(Mesh& mesh, UInt32 flags = 0);
void ReadMesh(Mesh& mesh, const std::vector<UInt8>& bytes, UInt32 flags = 0);

// An active game object with a Transform and components of the classes, in order.
GameObject* NewGameObject(const char* name, std::initializer_list<int> componentClassIDs = {});
void DestroyGameObject(GameObject* gameObject);
