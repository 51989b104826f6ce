using System.Collections.Generic;
using KorvaEngine;

namespace KorvaGame.Tests
{
    // Receives the messages a control sends by name, as "receiver from sender".
    public class MessageReceiver : MonoBehaviour
    {
        public readonly List<string> got = new List<string>();

        void Ping(GameObject sender)
        {
            got.Add(name + " from " + sender.name);
        }
    }
}
