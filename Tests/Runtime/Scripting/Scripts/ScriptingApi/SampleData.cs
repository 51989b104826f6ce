using KorvaEngine;

// A script object without a game object.
public class SampleData : ScriptableObject
{
    void Awake() { MessageRecorder.Record("SampleData.Awake"); }
    void OnEnable() { MessageRecorder.Record("SampleData.OnEnable"); }
}
