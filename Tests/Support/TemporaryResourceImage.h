#pragma once
// A resource image of the given bytes, as a serialized file's reader loads one whole: the bytes go
// to a temporary file that is removed once the image has read it.
#include <stdlib.h>
#include <unistd.h>

#include <memory>

#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Support/TemporaryFolder.h"

// Null when the temporary file could not be written.
inline std::unique_ptr<ResourceImage> NewResourceImageOfBytes(const void* bytes, size_t size)
{
    std::string path = TemporaryPattern("korva-test-image");
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0)
        return nullptr;
    close(descriptor);
    std::unique_ptr<ResourceImage> image;
    if (WriteBytesToFile(bytes, static_cast<int>(size), path))
        image = std::make_unique<ResourceImage>(path, false);
    unlink(path.c_str());
    return image;
}
