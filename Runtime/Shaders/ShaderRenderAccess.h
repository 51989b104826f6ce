#pragma once
// The render loops' view of shaders, over the runtime shader and the material's passes.

// Makes the render loops draw through the shader assets' runtime shaders.
void InstallShaderRenderAccess();
