#pragma once

#include <cstdint>
#include <list>

#include "Runtime/Memory/MemoryManager.h"

class Object;

// Parameter kinds of messages beyond engine class IDs.
enum MessageParameterKind
{
    kNoMessageParameter = 0,
    kIntMessageParameter = 100000,
    kBoolMessageParameter = 100001,
    kFloatMessageParameter = 100002,
    kManagedObjectMessageParameter = 100003,  // prepared by the sender; travels in the third word
    kCollisionMessageParameter = 100004,
    kVector3MessageParameter = 100005,
    kAnimatorMoveMessageParameter = 100006,
    kCollision2DMessageParameter = 100007
};

// The parameter of one send: its kind (a parameter class ID, 0 for none), the value or the
// address of the object or record, and for kManagedObjectMessageParameter the managed object.
struct MessageData
{
    int type = kNoMessageParameter;
    intptr_t data = 0;
    void* scriptParameter = nullptr;

    MessageData() = default;
    MessageData(int parameterType, intptr_t value) : type(parameterType), data(value) {}
    static MessageData FromInt(int value) { return MessageData(kIntMessageParameter, value); }
    static MessageData FromBool(bool value) { return MessageData(kBoolMessageParameter, value ? 1 : 0); }
    static MessageData FromFloat(float value);
    // An engine object parameter: its class ID names the kind.
    static MessageData FromObject(int classID, Object* object) { return MessageData(classID, reinterpret_cast<intptr_t>(object)); }

    int GetInt() const { return static_cast<int>(data); }
    bool GetBool() const { return data != 0; }
    float GetFloat() const;
    template <class T>
    T* GetPointer() const { return reinterpret_cast<T*>(data); }
};

// One statically defined message. Constructing it enters it into the registration list; the
// message handler numbers the messages by name at engine start.
struct MessageIdentifier
{
    enum Options
    {
        kNoOptions = 0,
        kSendToScripts = 1,          // also delivered to class-wide (script) callbacks
        kNotDispatched = 2,          // never numbered: reaches nobody
        kDontSendToDisabled = 4      // disabled script behaviours do not receive it
    };

    const char* messageName;
    const char* scriptParameterName;  // a scripting type name, or null
    int messageID;                    // the message index, -1 until numbered
    int parameterClassID;
    int options;

    MessageIdentifier(const char* name, int options, int parameterClassID, const char* scriptParameterName = nullptr);

    using RegisteredMessages = std::list<MessageIdentifier*, LabelledStlAllocator<MessageIdentifier*, kMemPermanent>>;
    // Every constructed identifier in construction order.
    static RegisteredMessages& GetRegisteredMessages();
    // Engine shutdown: frees the list.
    static void ClearRegisteredMessages();
};

// The engine's messages: (name, options, parameter class ID, parameter type name), in
// registration order.
#define KORVA_ENGINE_MESSAGES(X)                                          \
    X(OnTriggerEnter, 1, 56, nullptr)                                     \
    X(OnTriggerExit, 1, 56, nullptr)                                      \
    X(OnTriggerStay, 1, 56, nullptr)                                      \
    X(OnCollisionEnter, 1, 100004, nullptr)                               \
    X(OnCollisionExit, 1, 100004, nullptr)                                \
    X(OnCollisionStay, 1, 100004, nullptr)                                \
    X(OnCollision2DEnter, 1, 100007, nullptr)                             \
    X(OnCollision2DExit, 1, 100007, nullptr)                              \
    X(OnCollision2DStay, 1, 100007, nullptr)                              \
    X(OnJointBreak, 1, 100002, nullptr)                                   \
    X(OnTransformChanged, 0, 100000, nullptr)                             \
    X(OnParticleCollision, 1, 1, nullptr)                                 \
    X(OnDidModifyMeshValidity, 0, 0, nullptr)                             \
    X(OnDidModifyMeshDelete, 0, 0, nullptr)                               \
    X(OnDidModifyMeshBounds, 0, 0, nullptr)                               \
    X(OnDidModifyMesh, 0, 0, nullptr)                                     \
    X(OnDidModifyMeshBlendShapeCount, 0, 0, nullptr)                      \
    X(OnLayersChanged, 0, 0, nullptr)                                     \
    X(OnDestroyedComponent, 2, 0, nullptr)                                \
    X(OnDidAddComponent, 0, 2, nullptr)                                   \
    X(OnBecameVisible, 1, 0, nullptr)                                     \
    X(OnBecameInvisible, 1, 0, nullptr)                                   \
    X(OnWillRenderObject, 5, 0, nullptr)                                  \
    X(OnPreCull, 5, 0, nullptr)                                           \
    X(OnPostRender, 5, 0, nullptr)                                        \
    X(OnPreRender, 5, 0, nullptr)                                         \
    X(OnControllerColliderHit, 1, 100003, nullptr)                        \
    X(OnAnimatorMove, 5, 0, nullptr)                                      \
    X(OnAnimatorMoveBuiltin, 0, 100006, nullptr)                          \
    X(OnAnimatorIK, 5, 100000, nullptr)                                   \
    X(ForceRecreateCollider, 0, 0, nullptr)                               \
    X(ShiftLightmapIndex, 1, 100000, nullptr)                             \
    X(OnServerInitialized, 1, 100000, "NetworkPlayer")                    \
    X(OnPlayerConnected, 1, 100000, "NetworkPlayer")                      \
    X(OnConnectedToServer, 1, 0, nullptr)                                 \
    X(OnPlayerDisconnected, 1, 100000, "NetworkPlayer")                   \
    X(OnDisconnectedFromServer, 1, 100000, "NetworkDisconnection")        \
    X(OnFailedToConnect, 1, 100000, "NetworkConnectionError")             \
    X(OnFailedToConnectToMasterServer, 1, 100000, "NetworkConnectionError") \
    X(OnDisconnectedFromMasterServer, 1, 100000, "NetworkDisconnection")  \
    X(OnMasterServerEvent, 1, 100000, "MasterServerEvent")                \
    X(OnLevelWasLoaded, 1, 100000, nullptr)                               \
    X(OnApplicationPause, 1, 100001, nullptr)                             \
    X(OnApplicationFocus, 1, 100001, nullptr)                             \
    X(OnApplicationQuit, 1, 0, nullptr)                                   \
    X(OnTerrainChanged, 1, 100000, "TerrainChangedFlags")                 \
    X(SetLightmapIndex, 1, 100000, nullptr)                               \
    X(OnDidModifyAnimatorController, 0, 0, nullptr)                       \
    X(OnDidModifyMotion, 0, 0, nullptr)                                   \
    X(OnDidVelocityChange, 4, 100005, nullptr)                            \
    X(OnDidModifyAvatar, 0, 0, nullptr)

// kOnTriggerEnter, kOnTriggerExit ... one identifier per message.
#define KORVA_DECLARE_MESSAGE(name, options, parameterClassID, typeName) extern MessageIdentifier k##name;
KORVA_ENGINE_MESSAGES(KORVA_DECLARE_MESSAGE)
#undef KORVA_DECLARE_MESSAGE
