/*
 * Ties each mesh class ID to its class's static registration and initialisation functions,
 * covering the mesh asset, the mesh filter and the renderers, in one call.
 */
#include "Runtime/Filters/Mesh/MeshClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Filters/Renderer/SkinnedMeshRenderer.h"

void RegisterMeshClasses()
{
    RegisterClassCallbacks(Mesh::kClassID, &Mesh::RegisterClass, &Mesh::InitializeClass);
    // Renderer alone also passes a cleanup function; the null leaves the optional callback before
    // it unset.
    RegisterClassCallbacks(Renderer::kClassID, &Renderer::RegisterClass, &Renderer::InitializeClass, nullptr,
                           &Renderer::CleanupClass);
    RegisterClassCallbacks(MeshFilter::kClassID, &MeshFilter::RegisterClass, &MeshFilter::InitializeClass);
    RegisterClassCallbacks(MeshRenderer::kClassID, &MeshRenderer::RegisterClass, &MeshRenderer::InitializeClass);
    RegisterClassCallbacks(SkinnedMeshRenderer::kClassID, &SkinnedMeshRenderer::RegisterClass,
                           &SkinnedMeshRenderer::InitializeClass);
}
