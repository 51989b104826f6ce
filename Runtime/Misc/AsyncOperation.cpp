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
    // Cleared first: while the callback runs, the operation no longer holds the waiter, and a
    // waiter stopped from inside it must not give back the hold the cleanup gives back.
    const CoroutineCallback callback = m_Callback;
    const CoroutineCleanup cleanup = m_Cleanup;
    void* userData = m_UserData;
    m_Callback = nullptr;
    m_Cleanup = nullptr;
    if (callback == nullptr)
        return;
    if (Object* object = Object::IDToPointer(m_CallbackObjectInstanceID))
        callback(object, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CleanCoroutine()
{
    const CoroutineCallback callback = m_Callback;
    const CoroutineCleanup cleanup = m_Cleanup;
    m_Callback = nullptr;
    m_Cleanup = nullptr;
    if (callback != nullptr && cleanup != nullptr)
        cleanup(m_UserData);
}
