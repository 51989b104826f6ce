#pragma once

// Claims the navigation classes' IDs (layers, mesh asset, agent, scene settings, off-mesh link,
// obstacle) before the class table is built.
void RegisterNavMeshClasses();
