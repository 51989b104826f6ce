using KorvaEngine;

// A script object that records being enabled and disabled.
public class DisablingAsset : ScriptableObject
{
    void OnEnable() { MessageRecorder.Record("OnEnable"); }
    void OnDisable() { MessageRecorder.Record("OnDisable"); }
    void OnDisableINTERNAL() { MessageRecorder.Record("OnDisableINTERNAL"); }
}
