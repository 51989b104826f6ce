using KorvaEngine;

// Destroys its own game object at once inside Update.
public class SelfDestroying : MonoBehaviour
{
    void Update()
    {
        MessageRecorder.Record("Update");
        Object.DestroyImmediate(gameObject);
    }

    void LateUpdate() { MessageRecorder.Record("LateUpdate"); }
    void OnDisable() { MessageRecorder.Record("OnDisable"); }
    void OnDestroy() { MessageRecorder.Record("OnDestroy"); }
}
