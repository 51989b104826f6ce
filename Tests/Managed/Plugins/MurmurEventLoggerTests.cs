using System.Collections;
using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;
using Object = KorvaEngine.Object;

namespace KorvaGame.Tests
{
    // The micro-blogging event logger as the start scene holds it: a request's decoded response is
    // logged as JSON text again, which another codec reads back to the same values.
    [TestFixture]
    public class MurmurEventLoggerTests
    {
        readonly List<string> m_Log = new List<string>();
        GameObject m_Host;

        [SetUp]
        public void Listen()
        {
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
            m_Host = new GameObject("MurmurLogger");
            m_Host.AddComponent<MurmurEventLogger>();
        }

        [TearDown]
        public void Restore()
        {
            Object.DestroyImmediate(m_Host);
            Application.RegisterLogCallback(null);
        }

        [Test]
        public void ARequestsResponseIsLoggedAsItsJson()
        {
            var manager = new GameObject("MurmurResponses").AddComponent<MurmurManager>();
            try
            {
                string[] responses = { "{\"id\":7,\"text\":\"Strike!\",\"tags\":[\"bowling\",\"ten pin\"]}", "[1,2.5,\"x\"]", "300" };
                foreach (string response in responses)
                {
                    m_Log.Clear();
                    manager.requestSucceeded(response);
                    int line = m_Log.IndexOf("micro-blogging: request succeeded");
                    Assert.IsTrue(line >= 0 && line + 1 < m_Log.Count, response + ": " + string.Join(" | ", m_Log.ToArray()));
                    string logged = m_Log[line + 1];
                    Assert.AreEqual(Flatten(HashtableJson.Decode(response)), Flatten(HashtableJson.Decode(logged)), response + " logged as " + logged);
                }
            }
            finally
            {
                Object.DestroyImmediate(manager.gameObject);
            }
        }

        // The value tree as text with the members in key order, numbers as doubles.
        static string Flatten(object value)
        {
            var table = value as Hashtable;
            if (table != null)
            {
                var keys = new List<string>();
                foreach (object key in table.Keys)
                    keys.Add((string)key);
                keys.Sort(System.StringComparer.Ordinal);
                var parts = new List<string>();
                foreach (string key in keys)
                    parts.Add(key + "=" + Flatten(table[key]));
                return "{" + string.Join(",", parts.ToArray()) + "}";
            }
            var list = value as ArrayList;
            if (list != null)
            {
                var parts = new List<string>();
                foreach (object item in list)
                    parts.Add(Flatten(item));
                return "[" + string.Join(",", parts.ToArray()) + "]";
            }
            return value == null ? "(none)" : value.GetType().Name + ":" + value;
        }
    }
}
