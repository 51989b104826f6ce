#pragma once
// The shader-asset tests run with the engine's classes registered; those that need the device
// create the process's one device on a headless context.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"
#include "Tests/Support/TestLogCapture.h"

// Registers the classes once per program.
void EnsureShaderTestClasses();

template <class T>
T* NewTestObject()
{
    EnsureShaderTestClasses();
    return NewResetObject<T>();
}

// The bytes a fixture script prints as hex (make_fixtures.py KIND ARGS...); empty when Python
// is missing or the script fails.
std::vector<uint8_t> RunFixtureScript(const std::string& arguments);

// Objects made by a test, destroyed when it ends.
class ShaderAssetTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureShaderTestClasses(); }
    void TearDown() override;
    template <class T>
    T* Make()
    {
        T* object = NewTestObject<T>();
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    std::vector<int> m_Objects;
};

// A test with the process's graphics device made on a 64 x 64 headless context.
class ShaderDeviceTest : public ShaderAssetTest
{
public:
    static constexpr int kSize = 64;

protected:
    void SetUp() override;
    void TearDown() override;

    EGLTestContext m_Context;
    GfxDevicePlatform m_SavedPlatform;
    GraphicsCaps m_SavedCaps;
};
