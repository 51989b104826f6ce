using System.Collections.Generic;
using KorvaEngine;

namespace KorvaGame.Tests
{
    // Records the tween messages it receives, with the frame and the registry's size at the time.
    public class TweenReceiver : MonoBehaviour
    {
        public static readonly List<string> Calls = new List<string>();
        // The update parameters of value tweens, as received.
        public static readonly List<object> Values = new List<object>();

        public static string Take()
        {
            string text = string.Join(" ", Calls.ToArray());
            Calls.Clear();
            return text;
        }

        void Record(string what, object value)
        {
            Calls.Add(what + (value != null ? "(" + value + ")" : "") + "@" + Time.frameCount + "#" + Tween.registry.Count);
        }

        void OnTweenStart() { Record("start", null); }
        void OnTweenComplete() { Record("complete", null); }
        void OnTweenCompleteWith(object value) { Record("complete", value); }
        void OnTweenValue(object value) { Values.Add(value); }
    }
}
