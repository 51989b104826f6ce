using System.Collections;
using KorvaEngine;

// The targets of delayed method calls, and the calls the tests make on itself.
public class InvokeProbe : MonoBehaviour
{
    public static string InvokeInUpdate;   // a method to Invoke with delay 0 from the next Update

    void Update()
    {
        MessageRecorder.Record("Update");
        if (InvokeInUpdate != null)
        {
            string method = InvokeInUpdate;
            InvokeInUpdate = null;
            Invoke(method, 0.0f);
            MessageRecorder.Record("invoked");
        }
    }

    void FixedUpdate() { MessageRecorder.Record("FixedUpdate"); }
    void LateUpdate() { MessageRecorder.Record("LateUpdate"); }

    void Ping() { MessageRecorder.Record("Ping"); }
    void Pong() { MessageRecorder.Record("Pong"); }
    void WithParameter(int value) { MessageRecorder.Record("WithParameter"); }

    // Records its call before handing out the enumerator.
    IEnumerator ReturnsEnumerator()
    {
        MessageRecorder.Record("called");
        return Steps();
    }

    IEnumerator Steps()
    {
        MessageRecorder.Record("enumerator:0");
        yield return null;
        MessageRecorder.Record("enumerator:1");
    }

    // The managed API, called by the tests through the runtime.
    public void CallInvoke(string method, float time) { Invoke(method, time); }
    public string CallInvokeRepeating(string method, float time, float rate)
    {
        try
        {
            InvokeRepeating(method, time, rate);
            return "";
        }
        catch (KorvaException e)
        {
            return e.Message;
        }
    }
    public void CallCancelInvoke(string method) { CancelInvoke(method); }
    public void CallCancelInvokeAll() { CancelInvoke(); }
    public bool CallIsInvoking(string method) { return IsInvoking(method); }
    public bool CallIsInvokingAll() { return IsInvoking(); }

    // Each by-name call with a null name: the null-reference message, or "accepted".
    public string CallEachWithANullName()
    {
        string answers = "";
        for (int call = 0; call < 6; call++)
        {
            string answer = "accepted";
            try
            {
                switch (call)
                {
                    case 0: Invoke(null, 0.0f); break;
                    case 1: InvokeRepeating(null, 0.0f, 1.0f); break;
                    case 2: CancelInvoke(null); break;
                    case 3: IsInvoking(null); break;
                    case 4: StartCoroutine((string)null); break;
                    default: StopCoroutine((string)null); break;
                }
            }
            catch (System.NullReferenceException e)
            {
                answer = e.Message;
            }
            answers += (answers.Length > 0 ? " " : "") + answer;
        }
        return answers;
    }
}
