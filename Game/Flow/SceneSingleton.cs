using KorvaEngine;

// The base of components the scene holds once: the last one to wake is the instance (never
// cleared). Subclasses offer a typed accessor that casts GetInstance.
public class SceneSingleton : MonoBehaviour
{
    static SceneSingleton instance;

    // Null before any has woken; a destroyed instance also tests as null.
    public static SceneSingleton GetInstance()
    {
        return instance;
    }

    protected virtual void Awake()
    {
        instance = this;
    }
}
