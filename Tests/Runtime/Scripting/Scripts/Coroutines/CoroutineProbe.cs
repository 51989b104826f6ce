using System.Collections;
using System.Collections.Generic;
using KorvaEngine;

// Records its update passes and the steps of the coroutines the tests start on it by name.
public class CoroutineProbe : MonoBehaviour
{
    public static string StartInUpdate;   // a coroutine method to start from the next Update
    public static Coroutine Awaited;       // the handle the Waiter coroutines yield
    public static bool LastStartReturnedNull;

    static void Record(string step)
    {
        MessageRecorder.Record(step);
    }

    void Update()
    {
        Record("Update");
        if (StartInUpdate != null)
        {
            string method = StartInUpdate;
            StartInUpdate = null;
            LastStartReturnedNull = StartCoroutine(method) == null;
        }
    }

    void FixedUpdate() { Record("FixedUpdate"); }
    void LateUpdate() { Record("LateUpdate"); }

    IEnumerator YieldNull()
    {
        Record("null:0");
        yield return null;
        Record("null:1");
    }

    // Not an iterator: the game object goes before the enumerator is handed back.
    IEnumerator DestroyingBeforeItsCoroutine()
    {
        Object.DestroyImmediate(gameObject);
        return YieldNull();
    }

    IEnumerator YieldBoxed()
    {
        Record("boxed:0");
        yield return 5;
        Record("boxed:1");
    }

    IEnumerator YieldSeconds(float seconds)
    {
        Record("seconds:0");
        yield return new WaitForSeconds(seconds);
        Record("seconds:1");
    }

    IEnumerator YieldFixedUpdate()
    {
        Record("fixed:0");
        yield return new WaitForFixedUpdate();
        Record("fixed:1");
        yield return new WaitForFixedUpdate();
        Record("fixed:2");
    }

    IEnumerator YieldEndOfFrame()
    {
        Record("end:0");
        yield return new WaitForEndOfFrame();
        Record("end:1");
    }

    public static object Yielded;          // what YieldObject yields

    IEnumerator YieldObject(string name)
    {
        Record(name + ":0");
        yield return Yielded;
        Record(name + ":1");
        yield return Yielded;
        Record(name + ":2");
    }

    IEnumerator NeverYields()
    {
        Record("never");
        yield break;
    }

    IEnumerator Inner()
    {
        Record("inner:0");
        yield return null;
        Record("inner:1");
    }

    IEnumerator Outer()
    {
        Record("outer:0");
        yield return StartCoroutine(Inner());
        Record("outer:1");
    }

    // Yields the running coroutine the test handed over in Awaited.
    IEnumerator Waiter(string name)
    {
        Record(name + ":0");
        yield return Awaited;
        Record(name + ":1");
    }

    public void StartAwaited()
    {
        Awaited = StartCoroutine(Inner());
    }

    // A finished coroutine's handle; yielding it continues at once.
    IEnumerator YieldFinished()
    {
        Record("finished:0");
        Coroutine handle = StartCoroutine(YieldNull());
        yield return null;
        Record("finished:1");
        yield return handle;
        Record("finished:2");
    }

    // Yields a finished coroutine's handle count times in a row: each continues at once.
    IEnumerator YieldFinishedOften(int count)
    {
        Coroutine handle = StartCoroutine(YieldNull());
        yield return null;
        for (int i = 0; i < count; ++i)
            yield return handle;
        Record("often:" + count);
    }

    IEnumerator Throws()
    {
        Record("throws:0");
        yield return null;
        throw new System.InvalidOperationException("thrown in a coroutine");
    }

    IEnumerator ForEver()
    {
        while (true)
        {
            Record("forever");
            yield return null;
        }
    }

    public void StartForEverFromEnumerator()
    {
        StartCoroutine(ForEver());
    }

    // Returns something other than an enumerator: called, never started.
    IEnumerable<int> NotAnIEnumerator()
    {
        Record("not-called");
        yield return 1;
    }

    int NotACoroutine()
    {
        Record("plain");
        return 1;
    }

    IEnumerator TakesSingle(float value)
    {
        Record("single:" + value);
        yield return null;
    }

    IEnumerator TakesInt(int value)
    {
        Record("int:" + value);
        yield break;
    }

    IEnumerator TakesLong(long value)
    {
        Record("long:" + value);
        yield break;
    }

    IEnumerator TakesNothing()
    {
        Record("nothing");
        yield break;
    }

    IEnumerator TakesTwo(int a, int b)
    {
        Record("two");
        yield break;
    }

    public void StopByName(string name)
    {
        StopCoroutine(name);
    }

    public void StopAll()
    {
        StopAllCoroutines();
    }
}
