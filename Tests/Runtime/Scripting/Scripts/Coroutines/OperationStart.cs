using System.Collections;
using KorvaEngine;

// A Start coroutine that waits for the operation in Yielded, then stops its own coroutines.
public class OperationStart : MonoBehaviour
{
    public static object Yielded;

    IEnumerator Start()
    {
        MessageRecorder.Record("Start:0");
        yield return Yielded;
        MessageRecorder.Record("Start:1");
        StopAllCoroutines();
        yield return null;
        MessageRecorder.Record("Start:2");
    }

    public void StopAll()
    {
        StopAllCoroutines();
    }
}
