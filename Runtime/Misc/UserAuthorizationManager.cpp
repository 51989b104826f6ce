#include "Runtime/Misc/UserAuthorizationManager.h"

#include "Platform/Services/AuthorizationPrompt.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr char kDialogClassName[] = "UserAuthorizationDialog";
// The engine's own script class is added by its full name.
constexpr char kDialogComponentName[] = "KorvaEngine.UserAuthorizationDialog";
constexpr int kHideInHierarchy = 1;
}

bool UserAuthorizationManager::UserAuthorizationManagerOperation::IsDone()
{
    return GetUserAuthorizationManager().GetRequestedModes() == 0;
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    static UserAuthorizationManager* manager = new UserAuthorizationManager();
    return *manager;
}

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(int modes)
{
    if (m_RequestedModes != 0)
    {
        ErrorString("A RequestUserAuthorization is already pending.");
        return new UserAuthorizationManagerErrorOperation();
    }
    if (HasUserAuthorization(modes))
        return new UserAuthorizationManagerErrorOperation();
    m_RequestedModes = modes;
    m_FramesPending = 0;
    m_PendingOperation = new UserAuthorizationManagerOperation();
    m_PendingOperation->Retain();
    return m_PendingOperation;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool granted)
{
    if (granted)
        m_GrantedModes |= m_RequestedModes;
    m_RequestedModes = 0;
    if (m_PendingOperation == nullptr)
        return;
    UserAuthorizationManagerOperation* operation = m_PendingOperation;
    m_PendingOperation = nullptr;
    operation->InvokeCoroutine();
    operation->Release();
}

MonoBehaviour* UserAuthorizationManager::GetDialog()
{
    Object* dialog = m_DialogObjectID != 0 ? Object::IDToPointer(m_DialogObjectID) : nullptr;
    if (m_RequestedModes == 0)
    {
        if (dialog != nullptr)
            DestroyObjectImmediate(dialog);
        m_DialogObjectID = 0;
        return nullptr;
    }
    if (dialog == nullptr)
    {
        ScriptingManager* scripting = GetScriptingManagerIfExists();
        if (scripting == nullptr || scripting->FindClass("KorvaEngine", kDialogClassName) == nullptr)
        {
            // No dialog to draw: the platform's prompt stands in for it.
            bool allowed = false;
            if (AuthorizationPrompt::Get().Answer(m_FramesPending++, allowed))
                ReplyToUserAuthorizationRequest(allowed);
            return nullptr;
        }
        GameObject& created = CreateGameObjectWithHideFlags(kDialogClassName, true, kHideInHierarchy,
                                                            {"Transform", kDialogComponentName});
        m_DialogObjectID = created.GetInstanceID();
        dialog = &created;
    }
    return static_cast<MonoBehaviour*>(
        static_cast<GameObject*>(dialog)->QueryComponentByClassID(MonoBehaviour::kClassID));
}

void UserAuthorizationManager::Reset()
{
    ReplyToUserAuthorizationRequest(false);
    m_GrantedModes = 0;
    GetDialog();
}
