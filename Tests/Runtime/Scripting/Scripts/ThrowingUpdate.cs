using System;
using KorvaEngine;

public class ThrowingUpdate : MonoBehaviour
{
    void Update()
    {
        MessageRecorder.Record("Update");
        throw new InvalidOperationException("thrown in Update");
    }

    void LateUpdate() { MessageRecorder.Record("LateUpdate"); }
}
