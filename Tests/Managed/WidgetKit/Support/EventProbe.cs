using System.Collections.Generic;
using KorvaEngine;

namespace KorvaGame.Tests
{
    // Logs every event message its object gets, with the argument, as "OnPress True".
    public class EventProbe : MonoBehaviour
    {
        public readonly List<string> log = new List<string>();
        public readonly List<float> keyTimes = new List<float>();

        void Add(string message, object argument)
        {
            log.Add(argument == null ? message : message + " " + argument);
        }

        void OnHover(bool state) { Add("OnHover", state); }
        void OnPress(bool state) { Add("OnPress", state); }
        void OnClick() { Add("OnClick", null); }
        void OnDoubleClick() { Add("OnDoubleClick", null); }
        void OnSelect(bool state) { Add("OnSelect", state); }
        void OnDrag(Vector2 delta) { Add("OnDrag", delta.x + "," + delta.y); }
        void OnDrop(GameObject dragged) { Add("OnDrop", dragged.name); }
        void OnInput(string text) { Add("OnInput", text); }
        void OnScroll(float delta) { Add("OnScroll", delta); }
        void OnSubmit() { Add("OnSubmit", null); }
        void OnTooltip(bool show) { Add("OnTooltip", show); }

        void OnKey(KeyCode key)
        {
            Add("OnKey", key);
            keyTimes.Add(Time.realtimeSinceStartup);
        }

        public string Joined()
        {
            return string.Join("; ", log.ToArray());
        }
    }
}
