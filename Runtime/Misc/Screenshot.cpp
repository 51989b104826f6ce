/*
 * Takes a screenshot in three stages: RequestScreenshot checks and records a path,
 * CaptureRequestedScreenshot reads the frame into an image, and a writer thread encodes it as PNG
 * and stores it. One shared state holds a single pending request and a single write job. A later
 * request therefore replaces one not yet captured, and a new capture waits until the previous
 * write has ended.
 */
#include "Runtime/Misc/Screenshot.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr int kMaxSuperSize = 16;
// The largest side of a capture: a factor times a large window must not allocate without end.
constexpr int kMaxCaptureSide = 16384;

struct WriteJob
{
    std::string path;
    std::unique_ptr<Image> image;
};

struct ScreenshotState
{
    std::string pendingPath;  // empty when nothing is pending
    int superSize = 0;
    Thread writer;
    std::unique_ptr<WriteJob> job;  // owned by the writer while it runs
};

ScreenshotState& State()
{
    // The writer thread does not go through this state; it is handed a pointer to its job instead.
    static ScreenshotState state;
    return state;
}

void* WriterThread(void* userData)
{
    // Not deleted here: the state's unique_ptr still holds the job and frees it once the thread
    // has been waited for.
    WriteJob* job = static_cast<WriteJob*>(userData);
    // The file has no alpha channel.
    Image rgb(job->image->width, job->image->height, kTexFormatRGB24);
    BlitImage(rgb, *job->image, 0);
    // Written beside the file and renamed over it: a script polling for the file (the result
    // sharer) must never find half a picture.
    std::vector<uint8_t> png;
    // Evaluated left to right, so encoding needs an allocated image and writing needs a finished
    // encoding; one message covers all three failures.
    if (rgb.IsEmpty() || !EncodeImageToPNG(rgb, png) ||
        !WriteFileAtomically(std::string(png.begin(), png.end()), job->path))
        ErrorString("Failed to store screen shot");
    return nullptr;
}

std::unique_ptr<Image> CaptureFrame(int x, int y, int width, int height)
{
    std::unique_ptr<Image> image = std::make_unique<Image>(width, height, kTexFormatRGBA32);
    if (image->IsEmpty() ||
        !GetGfxDevice().CaptureScreenshot(x, y, width, height, image->data, size_t(image->rowBytes) * size_t(height)))
        return nullptr;
    return image;
}

// The frame rendered again superSize x superSize times, each time shifted by a fraction of a
// pixel, the tiles interleaved into one image that many times larger.
std::unique_ptr<Image> CaptureSuperSized(int x, int y, int width, int height, int superSize)
{
    // An 800 x 600 window with factor 2 gives a 1600 x 1200 result, filled from four tiles of 800
    // x 600.
    std::unique_ptr<Image> result = std::make_unique<Image>(width * superSize, height * superSize, kTexFormatRGBA32);
    Image tile(width, height, kTexFormatRGBA32);
    // Checked before any camera or texture is changed, so this return has nothing to restore.
    if (result->IsEmpty() || tile.IsEmpty())
        return nullptr;
    RenderManager& renderManager = GetRenderManager();
    struct CameraRecord
    {
        int instanceID;
        Rectf viewport;
    };
    // Kept by instance ID and looked up again at each use, since an object may be destroyed while
    // the tiles render; a null lookup is then skipped.
    std::vector<CameraRecord> cameras;
    for (int instanceID : renderManager.GetOnscreenCameras())
    {
        if (Camera* camera = static_cast<Camera*>(Object::IDToPointer(instanceID)))
            cameras.push_back({instanceID, camera->GetNormalizedViewportRect()});
    }
    // Sharper mip levels for the larger image, and the best filtering.
    struct TextureRecord
    {
        int instanceID;
        float bias;
    };
    std::vector<TextureRecord> textures;
    std::vector<Object*> textureObjects;
    Object::FindObjectsOfType(Texture::GetClassIDStatic(), &textureObjects, false);
    for (Object* object : textureObjects)
    {
        Texture* texture = static_cast<Texture*>(object);
        textures.push_back({texture->GetInstanceID(), texture->GetMipMapBias()});
        // Factor 4 lowers a bias of 0 to 0 - 1 - 2 = -3. The old bias was recorded just before,
        // for the restore at the end.
        if (texture->HasMipMap())
            texture->SetMipMapBias(texture->GetMipMapBias() - 1.0f - std::log2(float(superSize)));
        texture->ApplySettings();
    }
    int anisoMinimum = 0;
    int anisoMaximum = 0;
    GetUserAnisoLimits(anisoMinimum, anisoMaximum);
    SetUserAnisoLimits(16, 16);

    bool captured = true;
    // A failed capture ends both loops through their conditions rather than by a return, so that
    // the restoring code below still runs.
    for (int v = 0; v < superSize && captured; ++v)
    {
        for (int j = 0; j < superSize && captured; ++j)
        {
            for (const CameraRecord& record : cameras)
            {
                Camera* camera = static_cast<Camera*>(Object::IDToPointer(record.instanceID));
                if (camera == nullptr)
                    continue;
                // Starts each tile from the camera's unshifted projection; otherwise the offsets
                // would add up from tile to tile.
                camera->ResetProjectionMatrix();
                const Rectf pixels = camera->GetPixelRect();
                Matrix4x4f projection = camera->GetProjectionMatrix();
                // The offset is a fraction of a pixel, and dividing by half the width turns it
                // into clip units, which span 2 across the view. With factor 2 and a width of 800,
                // j = 0 gives -0.5 / 400 = -0.00125 and j = 1 gives 0.
                const float ox = (float(j) / superSize - 0.5f) / (pixels.width * 0.5f);
                const float oy = (float(v) / superSize - 0.5f) / (pixels.height * 0.5f);
                if (camera->GetOrthographic())
                {
                    // Without a perspective divide, the translation elements move the picture
                    // directly.
                    projection[12] -= ox;
                    projection[13] -= oy;
                }
                else
                {
                    // These elements are multiplied by z, and the divide is by w = -z, which flips
                    // the sign: adding here moves the picture the same way as subtracting does in
                    // the orthographic case.
                    projection[8] += ox;
                    projection[9] += oy;
                }
                camera->SetProjectionMatrix(projection);
            }
            renderManager.RenderCameras();
            // Repainted after the cameras for each tile, so that the interface is present in all
            // the interleaved samples.
            if (GUIManager* gui = GetGUIManagerIfExists())
                gui->Repaint();
            captured = GetGfxDevice().CaptureScreenshot(x, y, width, height, tile.data, size_t(tile.rowBytes) * size_t(height));
            for (int row = 0; row < height && captured; ++row)
            {
                const uint8_t* source = tile.GetRowPtr(row);
                // Spreads the tile over every superSize-th pixel: with factor 2, v = 1 and j = 0,
                // tile row 3 goes to row 7 and column 5 to column 10. Each pixel is 4 bytes of
                // RGBA32.
                uint8_t* destination = result->GetRowPtr(row * superSize + v);
                for (int column = 0; column < width; ++column)
                    std::memcpy(destination + size_t(column * superSize + j) * 4, source + size_t(column) * 4, 4);
            }
        }
    }

    // From here on the changed state is put back, whether or not the capture succeeded.
    SetUserAnisoLimits(anisoMinimum, anisoMaximum);
    for (const TextureRecord& record : textures)
    {
        if (Texture* texture = static_cast<Texture*>(Object::IDToPointer(record.instanceID)))
        {
            texture->SetMipMapBias(record.bias);
            texture->ApplySettings();
        }
    }
    for (const CameraRecord& record : cameras)
    {
        if (Camera* camera = static_cast<Camera*>(Object::IDToPointer(record.instanceID)))
        {
            camera->SetNormalizedViewportRect(record.viewport);
            camera->ResetProjectionMatrix();
        }
    }
    // After a failure the partly filled image is dropped, and the caller reports the error.
    return captured ? std::move(result) : nullptr;
}
}

void RequestScreenshot(const std::string& fileName, int superSize)
{
    // The name is joined under the documents folder: it must stay there.
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos)
    {
        ErrorString(FormatString("Screenshot file name '%s' is not a plain file name", fileName.c_str()));
        // A request already pending stays as it was.
        return;
    }
    // The folder scripts find as Application.persistentDataPath, also when the run keeps its
    // data in a folder of its own: a script polling there for the file must find it.
    const std::string folder = GetPersistentDataFolder();
    if (folder.empty())
    {
        ErrorString(FormatString("No folder to store the screen shot '%s' in", fileName.c_str()));
        return;
    }
    ScreenshotState& state = State();
    state.pendingPath = JoinPath(folder, fileName);
    // A factor of -3 becomes 0 and 40 becomes 16; 0 and 1 both lead to a plain capture.
    state.superSize = std::min(std::max(superSize, 0), kMaxSuperSize);
}

bool IsScreenshotRequested()
{
    return !State().pendingPath.empty();
}

void CaptureRequestedScreenshot()
{
    ScreenshotState& state = State();
    if (state.pendingPath.empty())
        return;
    const std::string path = state.pendingPath;
    const int superSize = state.superSize;
    // Cleared before the capture, so that a failure is not tried again at the next call and a
    // request made while the tiles render stays pending.
    state.pendingPath.clear();
    std::unique_ptr<Image> image;
    if (IsGfxDeviceCreated())
    {
        const Rectf window = GetRenderManager().GetWindowRect();
        const int x = int(window.x);
        const int y = int(window.y);
        const int width = int(window.width);
        const int height = int(window.height);
        const int factor = superSize < 2 ? 1 : superSize;
        // An oversized capture is refused, not scaled down: a width of 2000 at factor 8 gives
        // 16000 and passes, 2100 gives 16800 and fails. The image then stays null and takes the
        // error path below.
        if (width > 0 && height > 0 && width * int64_t(factor) <= kMaxCaptureSide && height * int64_t(factor) <= kMaxCaptureSide)
            image = superSize < 2 ? CaptureFrame(x, y, width, height) : CaptureSuperSized(x, y, width, height, superSize);
    }
    if (!image)
    {
        ErrorString("Failed to capture screen shot");
        return;
    }
    CreateDirectoryRecursive(RemoveLastPathComponent(path));
    // Has to come before the job is replaced: the assignment frees the old job, whose image the
    // writer may still be reading.
    WaitForScreenshotWriter();
    state.job = std::make_unique<WriteJob>(WriteJob{path, std::move(image)});
    state.writer.Run(&WriterThread, state.job.get());
}

void WaitForScreenshotWriter()
{
    ScreenshotState& state = State();
    state.writer.WaitForExit(false);
    // Released only after the wait, because the thread uses the job's image and path until it
    // ends.
    state.job.reset();
}
