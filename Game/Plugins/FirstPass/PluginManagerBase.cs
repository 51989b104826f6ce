using System;
using KorvaEngine;

// The base of the receiver managers whose plugins answer fixed object names ("StoreKitManager",
// "SharingManager", "MurmurManager"): each gets a game object of its class's name under one
// shared object, and all of them survive level loads.
public class PluginManagerBase : MonoBehaviour
{
    const string SharedObjectName = "KorvaPluginManagers";

    static GameObject sSharedObject;
    static MainThreadQueue sMainThreadQueue;

    // Found by its name or made, the first time it is asked for.
    public static GameObject SharedObject
    {
        get
        {
            if (sSharedObject == null)
            {
                sSharedObject = GameObject.Find(SharedObjectName);
                if (sSharedObject == null)
                {
                    sSharedObject = new GameObject(SharedObjectName);
                    DontDestroyOnLoad(sSharedObject);
                }
            }
            return sSharedObject;
        }
    }

    public static MainThreadQueue Queue
    {
        get
        {
            if (sMainThreadQueue == null)
            {
                sMainThreadQueue = SharedObject.GetComponent<MainThreadQueue>();
                if (sMainThreadQueue == null)
                    sMainThreadQueue = SharedObject.AddComponent<MainThreadQueue>();
            }
            return sMainThreadQueue;
        }
    }

    // The managers call this from their class constructors (their Vendra.PluginMessageReceiver.Register):
    // nothing when one of the type exists.
    public static void CreateManagerObject(Type type)
    {
        if (FindObjectOfType(type) != null)
            return;
        var manager = new GameObject(type.FullName);
        manager.AddComponent(type);
        manager.transform.parent = SharedObject.transform;
        DontDestroyOnLoad(manager);
    }

    // A manager placed in a scene answers under its class's name too.
    public virtual void Awake()
    {
        gameObject.name = GetType().FullName;
        DontDestroyOnLoad(gameObject);
    }
}
