#pragma once

// Claims the terrain classes' IDs (terrain data, terrain collider) before the class table is built.
void RegisterTerrainClasses();
