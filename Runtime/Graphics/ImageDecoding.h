#pragma once
// PNG and JPEG bytes decoded into a texture (JPEG as RGB24, PNG as ARGB32, the first file row
// stored last), and images encoded as PNG.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Graphics/Image/Image.h"

class Texture2D;

// Decodes JPEG or PNG bytes into level 0 of the texture and uploads it. Bytes that are neither
// make the texture the 8 x 8 question-mark picture; a cut-off JPEG keeps the rows its data held;
// both answer false. compress (2 asks for run-time compression) changes nothing: this system
// has no run-time compressor.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t length, int compress,
                          bool makeNoLongerReadable);
bool LoadJPEGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t length);
bool LoadPNGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t length);

// RGB for RGB24 and RGB565, RGBA for every other format; the image's last row comes first.
bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& output);
bool WriteImageToPNGFile(const ImageReference& image, const std::string& path);
