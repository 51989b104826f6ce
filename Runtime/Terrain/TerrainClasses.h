#pragma once

// Claims the terrain classes' IDs (terrain data, terrain collider, wind zone, tree) before the class
// table is built.
void RegisterTerrainClasses();
