/*
 * Creates a small context, initializes the device on it and takes both down in reverse order, so
 * the device never outlives its context.
 */
#pragma once
// A graphics device on a small headless context for the length of a scope: textures need one.
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

class ScopedGfxDevice
{
public:
    // The platform hooks are copied before describeContext is replaced, so the destructor can put
    // them back.
    ScopedGfxDevice() : m_Saved(GetGfxDevicePlatform())
    {
        m_Created = m_Context.Create(16, 16);
        GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
            apiVersion = 2;
            width = height = 16;
            return true;
        };
        m_Created = m_Created && InitializeGfxDevice();
    }
    ~ScopedGfxDevice()
    {
        // After a failed start there may be no device, yet the hooks and context are still
        // restored.
        if (IsGfxDeviceCreated())
            DestroyGfxDevice();
        GetGfxDevicePlatform() = m_Saved;
        m_Context.Destroy();
    }
    ScopedGfxDevice(const ScopedGfxDevice&) = delete;
    ScopedGfxDevice& operator=(const ScopedGfxDevice&) = delete;
    bool Created() const { return m_Created; }

private:
    EGLTestContext m_Context;
    GfxDevicePlatform m_Saved;
    bool m_Created = false;
};
