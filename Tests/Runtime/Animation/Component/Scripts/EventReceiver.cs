using System.Collections;
using System.Text;
using KorvaEngine;

// Records every animation event it receives, with its argument.
public class EventReceiver : MonoBehaviour
{
    static StringBuilder s_Calls = new StringBuilder();
    public static AnimationEvent kept;
    public static string stateName = "";
    public static string writeError = "";

    public static string TakeCalls()
    {
        string calls = s_Calls.ToString();
        s_Calls.Length = 0;
        return calls;
    }

    void Hit() { s_Calls.Append("Hit();"); }
    void OnFloat(float value) { s_Calls.Append("OnFloat(" + value.ToString(System.Globalization.CultureInfo.InvariantCulture) + ");"); }
    void OnInt(int value) { s_Calls.Append("OnInt(" + value + ");"); }
    void OnString(string value) { s_Calls.Append("OnString(" + value + ");"); }
    void OnObject(Object value) { s_Calls.Append("OnObject(" + (value == null ? "null" : value.name) + ");"); }
    void OnEnum(SendMessageOptions value) { s_Calls.Append("OnEnum(" + (int)value + ");"); }
    void Bad(Vector3 value) { s_Calls.Append("Bad;"); }
    // Remove or replace the state whose event calls them.
    void RemoveOwnClip() { s_Calls.Append("Remove;"); GetComponent<Animation>().RemoveClip("Events"); }
    void ReplaceOwnClip(AnimationEvent evt)
    {
        s_Calls.Append("Replace;");
        GetComponent<Animation>().AddClip(evt.animationState.clip, "Events");
    }

    void OnEvent(AnimationEvent evt)
    {
        kept = evt;
        stateName = evt.animationState != null ? evt.animationState.name : "null";
        try
        {
            evt.floatParameter = 1f;
        }
        catch (KorvaException e)
        {
            writeError = e.Message;
        }
        s_Calls.Append("OnEvent(" + evt.time.ToString(System.Globalization.CultureInfo.InvariantCulture) + "," + evt.intParameter + ");");
    }

    IEnumerator Routine()
    {
        s_Calls.Append("Routine1;");
        yield return null;
        s_Calls.Append("Routine2;");
    }

    public static string StateName() { return stateName; }
    public static string WriteError() { return writeError; }

    public static string ReadKeptAfterwards()
    {
        try
        {
            return kept.functionName;
        }
        catch (System.NullReferenceException e)
        {
            return "NullReferenceException:" + e.Message;
        }
    }
}
