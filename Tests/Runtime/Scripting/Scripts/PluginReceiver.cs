using System.Runtime.InteropServices;
using KorvaEngine;

// A plugin's receiver object: records what arrives through the plugin message queue.
public class PluginReceiver : MonoBehaviour
{
    [DllImport("__Internal")]
    static extern void PlatformSendMessage(string objectName, string methodName, string text);

    void OnPluginEvent(string text)
    {
        MessageRecorder.Record(text == null ? "event:null" : "event:" + text);
    }

    // Answers synchronously through the plugin channel, as a plugin called from a script may.
    void OnEcho(string text)
    {
        MessageRecorder.Record("echo:" + text);
        PlatformSendMessage(gameObject.name, "OnPluginEvent", "answer to " + text);
    }

    // How deep the value's arrays go before an element is null, and what the innermost holds.
    void OnValue(object value)
    {
        int depth = 0;
        while (value is object[])
        {
            object[] array = (object[])value;
            ++depth;
            value = array.Length > 0 ? array[0] : "empty";
        }
        string described = value == null ? "null" : value.GetType().Name + "=" + value;
        MessageRecorder.Record("value:" + depth + ":" + described);
    }

    void OnDestroyMe(string text)
    {
        MessageRecorder.Record("destroying");
        Object.DestroyImmediate(gameObject);
    }
}

// A second script on the same object with the same handler.
public class SecondPluginReceiver : MonoBehaviour
{
    void OnPluginEvent(string text)
    {
        MessageRecorder.Record("second:" + text);
    }
}
