#include "Runtime/Misc/AsyncOperation.h"

#include "Runtime/BaseClasses/BaseObject.h"

void AsyncOperation::Retain()
{
    m_RefCount.fetch_add(1, std::memory_order_seq_cst);
}

void AsyncOperation::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}

void AsyncOperation::SetCoroutineCallback(CoroutineCallback callback, Object* object, void* userData,
                                          CoroutineCleanup cleanup)
{
    m_Callback = callback;
    m_Cleanup = cleanup;
    m_UserData = userData;
    m_CallbackObjectInstanceID = object != nullptr ? object->GetInstanceID() : 0;
}

void AsyncOperation::InvokeCoroutine()
{
    if (m_Callback == nullptr)
        return;
    if (Object* object = Object::IDToPointer(m_CallbackObjectInstanceID))
        m_Callback(object, m_UserData);
    if (m_Cleanup != nullptr)
        m_Cleanup(m_UserData);
    m_Callback = nullptr;
    m_Cleanup = nullptr;
}

void AsyncOperation::CleanCoroutine()
{
    if (m_Callback == nullptr)
        return;
    if (m_Cleanup != nullptr)
        m_Cleanup(m_UserData);
    m_Callback = nullptr;
    m_Cleanup = nullptr;
}
