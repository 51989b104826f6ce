using System.Collections;
using KorvaEngine;

// Message methods whose signatures the engine refuses: never called.
public class RefusedMethods : MonoBehaviour
{
    void Update(int frame) { MessageRecorder.Record("Update"); }
    IEnumerator OnEnable() { MessageRecorder.Record("OnEnable"); yield break; }
    void LateUpdate() { MessageRecorder.Record("LateUpdate"); }
}
