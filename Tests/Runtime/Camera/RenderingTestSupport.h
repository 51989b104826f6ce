#pragma once
// Starts the object model with the rendering, graphics and mesh classes once per test program,
// and makes game objects with components for the rendering tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

class GameObject;
class Material;
class Mesh;
class Object;
class Shader;
class QualitySettings;
class RenderSettings;
class TimeManager;
struct QualitySetting;

// The engine's OpenGL ES 2.0 device on a headless Mesa context of the given size, for one test.
class MesaDevice
{
public:
    MesaDevice(int width, int height);
    ~MesaDevice();
    bool IsReady() const { return m_Ready; }

private:
    EGLTestContext m_Context;
    bool m_Ready = false;
};

void EnsureRenderingRuntime();
// An active game object with a Transform and the given components.
GameObject* NewGameObject(const char* name, std::initializer_list<int> componentClassIDs);
void DestroyGameObject(GameObject* gameObject);
// A mesh of one triangle list, its normals pointing away from the origin.
Mesh* NewTestMesh(const std::vector<Vector3f>& positions, const std::vector<UInt32>& triangles);
// A shader parsed from the text; null when it does not parse.
Shader* NewTestShader(const std::string& text);
// The text of a file of tools/BundleBuilder/BuiltinShaders (programs that define KORVA_BUILTIN_SHADERS).
std::string ReadBuiltinShaderText(const char* file);
// A shader pass drawing its objects in one colour: the state lines (for example Tags and Cull),
// then a program whose fragment colour is the GLSL vec4 expression, which may read the material's
// _Color.
std::string SolidColourPass(const std::string& state, const std::string& colour);
// The RGBA bytes of the bound target's lower-left width x height pixels, bottom row first.
std::vector<uint8_t> ReadTargetPixels(int width, int height);
// The pixel (x, y) of read-back bytes as 0xRRGGBB.
uint32_t PixelRGB(const std::vector<uint8_t>& rgba, int width, int x, int y);
// An active game object drawing the mesh with the material through a mesh renderer.
GameObject* NewMeshObject(const char* name, Mesh* mesh, Material* material);
// The built-in textures (the lights' attenuation texture among them) are made once per process,
// with whichever device came first: makes them if need be, uploads every texture to this test's
// device and binds the device's built-in texture environments ("white", ...) to them.
void UploadBuiltinTextures();

// Installs a quality settings manager whose current level has the given shadow settings and pixel
// light count, for one test; the previous manager comes back afterwards.
class ScopedQualityLevel
{
public:
    ScopedQualityLevel(int shadows, int projection, float shadowDistance, int pixelLightCount);
    ~ScopedQualityLevel();
    ScopedQualityLevel(const ScopedQualityLevel&) = delete;
    ScopedQualityLevel& operator=(const ScopedQualityLevel&) = delete;
    QualitySetting& GetLevel();

private:
    Object* m_Saved = nullptr;
    QualitySettings* m_Settings = nullptr;
};

// What a camera render needs besides the device, for one test: a time manager of its own (the
// render reads the frame time) and the render manager's window of the given size; both earlier
// ones come back afterwards.
class ScopedRenderFrame
{
public:
    ScopedRenderFrame(int width, int height);
    ~ScopedRenderFrame();
    ScopedRenderFrame(const ScopedRenderFrame&) = delete;
    ScopedRenderFrame& operator=(const ScopedRenderFrame&) = delete;
    TimeManager& GetTime();

private:
    Object* m_SavedTime = nullptr;
    Object* m_Time = nullptr;
    Rectf m_SavedWindow;
};

// Render settings of their own (the defaults, awake), for one test; the earlier ones come back
// afterwards.
class ScopedRenderSettings
{
public:
    ScopedRenderSettings();
    ~ScopedRenderSettings();
    ScopedRenderSettings(const ScopedRenderSettings&) = delete;
    ScopedRenderSettings& operator=(const ScopedRenderSettings&) = delete;
    RenderSettings& Get() { return *m_Settings; }

private:
    Object* m_Saved = nullptr;
    RenderSettings* m_Settings = nullptr;
};
