namespace KorvaEngine.Tests
{
    // Records its life-cycle messages and the messages sent to it by name, with its object's name.
    public class MessageReceiver : MonoBehaviour
    {
        void Awake() { CallLog.Add("Awake:" + name); }
        void OnEnable() { CallLog.Add("OnEnable:" + name); }
        void Ping() { CallLog.Add("Ping:" + name); }
        void Count(int value) { CallLog.Add("Count:" + value); }
        void Label(string text) { CallLog.Add("Label:" + text); }
        void Pair(int a, int b) { CallLog.Add("Pair"); }
        void DestroyOwner() { CallLog.Add("DestroyOwner:" + name); Object.DestroyImmediate(gameObject); }
    }
}
