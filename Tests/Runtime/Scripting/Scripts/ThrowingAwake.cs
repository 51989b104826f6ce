using System;
using KorvaEngine;

// An exception in Awake disables the behaviour: no OnEnable, no Start, no Update.
public class ThrowingAwake : MonoBehaviour
{
    void Awake() { throw new InvalidOperationException("thrown in Awake"); }
    void OnEnable() { MessageRecorder.Record("OnEnable"); }
    void Start() { MessageRecorder.Record("Start"); }
    void Update() { MessageRecorder.Record("Update"); }
}
