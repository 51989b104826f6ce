#pragma once

// Claims the class IDs of the procedural package, material and texture classes.
void RegisterProceduralClasses();
