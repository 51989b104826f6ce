using System.Collections;
using KorvaEngine;

// Handlers of engine messages with each kind of parameter.
public class MessageProbe : MonoBehaviour
{
    static void Record(string call)
    {
        MessageRecorder.Record(call);
    }

    void Start() { Record("Start"); }
    void OnRenderObject() { Record("OnRenderObject"); }
    void OnApplicationPause(bool paused) { Record("OnApplicationPause:" + paused); }
    void OnLevelWasLoaded(int level) { Record("OnLevelWasLoaded:" + level); }
    void OnJointBreak(float force) { Record("OnJointBreak:" + force); }
    void OnBecameVisible() { Record("OnBecameVisible"); }
    void OnWillRenderObject() { Record("OnWillRenderObject"); }
    void OnParticleCollision(GameObject other) { Record("OnParticleCollision:" + other.name); }
    void OnControllerColliderHit(string hit)
    {
        if (hit == "refused")
            throw new System.InvalidOperationException("the hit was refused");
        Record("OnControllerColliderHit:" + hit);
    }
    void OnCollisionEnter() { Record("OnCollisionEnter"); }
    void OnCollisionStay() { Record("OnCollisionStay"); }

    IEnumerator OnApplicationFocus(bool focus)
    {
        Record("focus:0");
        yield return null;
        Record("focus:1");
    }
}
