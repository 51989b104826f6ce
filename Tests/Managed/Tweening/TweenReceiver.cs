using System.Collections.Generic;
using KorvaEngine;

namespace KorvaGame.Tests
{
    // Records the tween messages it receives, with the frame and the registry's size at the time.
    public class TweenReceiver : MonoBehaviour
    {
        public static readonly List<string> Calls = new List<string>();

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
    }
}
