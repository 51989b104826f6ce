/*
 * Starts the engine's object model and builds what rendering tests draw with: objects, meshes,
 * shaders, a device and the read-back of its pixels. A MesaDevice comes first wherever OpenGL is
 * involved, since uploads and pixel reads work on its context. The Scoped classes each save a
 * manager slot, install their own manager and put the old one back in the destructor, so scopes on
 * the same slot must end in reverse order. The device size sits in file-level variables, which
 * suits one device at a time.
 */
#include "Tests/Runtime/Camera/RenderingTestSupport.h"

#include <GLES2/gl2.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Camera/RenderingClasses.h"
#include "Runtime/Filters/Mesh/MeshClasses.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderClasses.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"

void EnsureRenderingRuntime()
{
    static bool started = false;
    if (started)
        return;
    // Set before the work starts, so a call arriving from within the registration returns instead
    // of registering twice.
    started = true;
    RegisterRenderingClasses();
    RegisterGraphicsClasses();
    RegisterMeshClasses();
    RegisterShaderClasses();
    // Shadow tests install quality levels of their own.
    RegisterClassCallbacks(QualitySettings::kClassID, &QualitySettings::RegisterClass);
    RegisterAllClasses();
    // Comes after the registrations above; as this body runs once per process, a class added to
    // the list must be registered before this point.
    InitializeRegisteredClasses();
}

GameObject* NewGameObject(const char* name, std::initializer_list<int> componentClassIDs)
{
    EnsureRenderingRuntime();
    return NewGameObjectWithTransform(name, true, componentClassIDs);
}

void DestroyGameObject(GameObject* gameObject)
{
    DestroyGameObjectAndComponents(gameObject);
}

// Does not start the runtime itself, so a device or a game object has to be made first.
Mesh* NewTestMesh(const std::vector<Vector3f>& positions, const std::vector<UInt32>& triangles)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    std::vector<Vector3f> normals;
    for (const Vector3f& p : positions)
        normals.push_back(Normalize(p));
    mesh->SetVertices(positions.data(), int(positions.size()));
    mesh->SetNormals(normals.data(), int(normals.size()));
    mesh->SetTriangles(triangles.data(), int(triangles.size()), 0, kPrimitiveTriangles, 0);
    // Runs last, as the bounds are derived from the vertices set above.
    mesh->RecalculateBounds();
    return mesh;
}

Shader* NewTestShader(const std::string& text)
{
    EnsureRenderingRuntime();
    Shader* shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    shader->ResetToDefaults();
    if (!shader->SetScript(text))
    {
        // The half-made shader is deleted here, so a caller that gets null has nothing to clean
        // up.
        DeleteObject(shader);
        return nullptr;
    }
    return shader;
}

#ifdef KORVA_BUILTIN_SHADERS
std::string ReadBuiltinShaderText(const char* file)
{
    // A file that does not open gives an empty string rather than an error.
    std::ifstream stream(std::string(KORVA_BUILTIN_SHADERS) + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}
#endif

// Both arguments are pasted in as source text and not checked here: the colour "vec4(1,0,0,1)"
// becomes "gl_FragColor = vec4(1,0,0,1);". A mistake in them shows up only when the shader is
// parsed or compiled.
std::string SolidColourPass(const std::string& state, const std::string& colour)
{
    return "\tPass {\n\t\t" + state + R"(
		Program "vp" { SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() { gl_FragColor = )" + colour + R"(; }
#endif
" } }
	}
)";
}

uint32_t PixelRGB(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    // Four bytes per pixel, rows without padding: at width 64 the pixel (2, 1) starts at byte (64
    // + 2) * 4 = 264. The position must lie inside the pixels read, as nothing checks it.
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    // Alpha is dropped: the bytes 255, 128, 0, 255 give 0xFF8000.
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

std::vector<uint8_t> ReadTargetPixels(int width, int height)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    // Rows of four-byte pixels meet any pack alignment up to 4, the OpenGL default, so they arrive
    // tightly packed as PixelRGB expects.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

GameObject* NewMeshObject(const char* name, Mesh* mesh, Material* material)
{
    GameObject* object = NewGameObject(name, {MeshFilter::kClassID, MeshRenderer::kClassID});
    object->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    // Fills material slot 0, matching the single submesh 0 that NewTestMesh makes.
    object->QueryComponent<MeshRenderer>()->SetMaterial(PPtr<Object>(material), 0);
    return object;
}

namespace
{
// The callback set by MesaDevice captures nothing and reads the size from here; a later device
// overwrites both values.
int gDeviceWidth = 0;
int gDeviceHeight = 0;
}

MesaDevice::MesaDevice(int width, int height)
{
    EnsureRenderingRuntime();
    // Without a context m_Ready stays false, which tests check through IsReady before they draw.
    if (!m_Context.Create(width, height))
        return;
    gDeviceWidth = width;
    gDeviceHeight = height;
    // Installed before InitializeGfxDevice, so the context's version and size can be asked for
    // while the device starts.
    GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& w, int& h) {
        apiVersion = 2;
        w = gDeviceWidth;
        h = gDeviceHeight;
        return true;
    };
    m_Ready = InitializeGfxDevice();
}

MesaDevice::~MesaDevice()
{
    // The error shader holds objects of this device.
    UnloadErrorShader();
    if (m_Ready)
        DestroyGfxDevice();
    GetGfxDevicePlatform().describeContext = nullptr;
    // The context goes last, because the device's OpenGL objects can only be released while it
    // exists.
    m_Context.Destroy();
}

void UploadBuiltinTextures()
{
    CreateBuiltinTextures();
    // The identifier map outlives the devices: each texture forgets the name an earlier context
    // gave it, which this context may hand out again to another texture, and gets one of its own.
    std::vector<Object*> textures;
    Object::FindObjectsOfType(Texture::kClassID, &textures, true);
    for (Object* object : textures)
    {
        Texture& texture = *static_cast<Texture*>(object);
        // Render textures are left out and keep the identifiers they have.
        if (texture.IsDerivedFrom<RenderTexture>())
            continue;
        TextureIDMap::Erase(texture.GetTextureID());
        texture.UploadToGfxDevice();
    }
    // Follows the uploads, so the environments are bound to textures that already have their names
    // in this context.
    RegisterBuiltinTextures();
}

ScopedQualityLevel::ScopedQualityLevel(int shadows, int projection, float shadowDistance, int pixelLightCount)
{
    EnsureRenderingRuntime();
    // May be null when no manager was installed; the destructor then simply empties the slot
    // again.
    m_Saved = GetManagerByIndexOrNull(kQualitySettingsSlot);
    m_Settings = InstallNewManager<QualitySettings>(kQualitySettingsSlot);
    QualitySetting& level = GetLevel();
    level.shadows = shadows;
    level.shadowProjection = projection;
    level.shadowDistance = shadowDistance;
    level.pixelLightCount = pixelLightCount;
}

ScopedQualityLevel::~ScopedQualityLevel()
{
    // The slot is switched back before the delete, so it never points at a deleted manager.
    SetManagerByIndex(kQualitySettingsSlot, m_Saved);
    DeleteObject(m_Settings);
}

QualitySetting& ScopedQualityLevel::GetLevel()
{
    // Looked up on each call, so the result follows a change of the current level; a reference
    // kept from earlier does not.
    return m_Settings->m_QualitySettings[size_t(m_Settings->GetCurrentIndex())];
}

ScopedRenderFrame::ScopedRenderFrame(int width, int height)
{
    m_SavedTime = GetManagerByIndexOrNull(kTimeManagerSlot);
    // Made directly from its class ID without starting the runtime, which must have happened
    // already.
    m_Time = Object::CreateInstanceOfClass(TimeManager::kClassID, 0, kMemManager, kCreateObjectDefault);
    SetManagerByIndex(kTimeManagerSlot, m_Time);
    m_SavedWindow = GetRenderManager().GetWindowRect();
    GetRenderManager().SetWindowRect(Rectf(0, 0, float(width), float(height)));
}

ScopedRenderFrame::~ScopedRenderFrame()
{
    GetRenderManager().SetWindowRect(m_SavedWindow);
    SetManagerByIndex(kTimeManagerSlot, m_SavedTime);
    DeleteObject(m_Time);
}

TimeManager& ScopedRenderFrame::GetTime()
{
    // The cast holds because the constructor created m_Time with TimeManager's class ID.
    return *static_cast<TimeManager*>(m_Time);
}

ScopedRenderSettings::ScopedRenderSettings()
{
    EnsureRenderingRuntime();
    m_Saved = GetManagerByIndexOrNull(kRenderSettingsSlot);
    m_Settings = InstallNewManager<RenderSettings>(kRenderSettingsSlot);
    m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);
}

ScopedRenderSettings::~ScopedRenderSettings()
{
    // The scene's fog outlives its settings (the next level's apply their own): turn it off, as
    // a test after this one expects no fog.
    m_Settings->SetUseFog(false);
    // Pushes the switched-off fog to the scene, so it has to run before these settings are
    // deleted.
    m_Settings->ApplyFog();
    SetManagerByIndex(kRenderSettingsSlot, m_Saved);
    DeleteObject(m_Settings);
}
