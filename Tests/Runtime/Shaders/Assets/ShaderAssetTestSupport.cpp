/*
 * Prepares and cleans up what the shader tests share: class registration, fixture bytes and, for
 * device tests, a graphics device. Device setup builds on the plain one, creating the context
 * first and the device on it. Teardown deletes the test's objects while the device still exists,
 * then puts back the saved globals around destroying it.
 */
#include "Tests/Runtime/Shaders/Assets/ShaderAssetTestSupport.h"

#include <cstdio>
#include <unistd.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderClasses.h"

void EnsureShaderTestClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterScriptingClasses();
    RegisterGraphicsClasses();
    RegisterShaderClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    InitializeManagerClassIDs();
    RunClassInitializers();
}

std::vector<uint8_t> RunFixtureScript(const std::string& arguments)
{
    std::vector<uint8_t> bytes;
    if (access("/usr/bin/python3", X_OK) != 0)
        return bytes;
    const std::string command = std::string("/usr/bin/python3 ") + KORVA_SHADER_FIXTURES + "/make_fixtures.py " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return bytes;
    unsigned value = 0;
    // Each pair of hex digits is one byte, so "0aff" gives 10 and 255; reading stops at the end or
    // at the first non-hex text.
    while (std::fscanf(pipe, "%2x", &value) == 1)
        bytes.push_back(uint8_t(value));
    // A non-zero exit status drops bytes already read, so callers never compare partial output.
    if (pclose(pipe) != 0)
        bytes.clear();
    return bytes;
}

void ShaderAssetTest::TearDown()
{
    // IDs are kept instead of pointers because a test may have deleted an object itself; its
    // lookup then gives null.
    for (int instanceID : m_Objects)
    {
        if (Object* object = Object::IDToPointer(instanceID))
            DeleteObject(object);
    }
    m_Objects.clear();
}

namespace
{
bool DescribeContext(int& apiVersion, int& width, int& height)
{
    apiVersion = 2;
    width = height = ShaderDeviceTest::kSize;
    return true;
}
}

void ShaderDeviceTest::SetUp()
{
    ShaderAssetTest::SetUp();
    ASSERT_TRUE(m_Context.Create(kSize, kSize)) << "no headless EGL context";
    // Saved before the callback is replaced, so teardown can restore it.
    m_SavedPlatform = GetGfxDevicePlatform();
    GetGfxDevicePlatform().describeContext = DescribeContext;
    ASSERT_TRUE(InitializeGfxDevice());
    m_SavedCaps = gGraphicsCaps;
}

void ShaderDeviceTest::TearDown()
{
    ShaderAssetTest::TearDown();
    // The error shader holds objects of this device.
    UnloadErrorShader();
    gGraphicsCaps = m_SavedCaps;
    DestroyGfxDevice();
    GetGfxDevicePlatform() = m_SavedPlatform;
    m_Context.Destroy();
}
