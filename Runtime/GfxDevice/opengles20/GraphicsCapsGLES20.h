#pragma once
// Filling the capabilities from the current OpenGL ES 2.0 context.

// The GL strings shared with the OpenGL ES 1.x device: renderer, vendor, version, the driver
// version and the extension list printed to the console, and the video memory figure.
void InitGLCapsStrings();
// The texture formats both devices read alike: ARGB32 and formats 8 and 9 never go up as they
// are; DXT1, PVRTC, ETC and ATC as the extensions say. DXT3, DXT5 and BGRA are each device's own.
void InitGLTextureFormatCaps();
// Everything the OpenGL ES 2.0 device stores; looks up the extension entry points first.
void InitGLES20Caps();
