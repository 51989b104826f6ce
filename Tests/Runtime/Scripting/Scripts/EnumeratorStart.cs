using System.Collections;
using KorvaEngine;

// A Start that is a coroutine: its first step runs at the start call.
public class EnumeratorStart : MonoBehaviour
{
    IEnumerator Start()
    {
        MessageRecorder.Record("Start:first");
        yield return null;
        MessageRecorder.Record("Start:second");
    }

    void Update() { MessageRecorder.Record("Update"); }
}
