#pragma once
// Claims the class IDs of the rendering classes (cameras, lights, the scene's lighting managers).
void RegisterRenderingClasses();
