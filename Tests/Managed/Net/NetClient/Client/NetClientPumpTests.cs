using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // What a handler may ask of the delivery it runs in: to see its item again in the next pump,
    // or to leave the rest of the queue for it.
    [TestFixture]
    public class NetClientPumpTests
    {
        // Plain Throw calls (3001) framed back to back, for one write to the client's stream so
        // that they are queued together.
        static string Calls(params int[] values)
        {
            var bytes = new List<byte>();
            foreach (int value in values)
            {
                bytes.AddRange(new byte[] { 0x13, 0x57, 0x07, 0x01, 0xB9, 0x0B });
                bytes.AddRange(BitConverter.GetBytes(value));
            }
            return Hex.Text(bytes.ToArray()).Replace(" ", "");
        }

        // The server's stream as it arrives: the messages a block completes are dispatched at
        // once, the rest waits for its bytes; every message is checked to its end.
        [Test]
        public void TheStreamIsCutIntoMessagesAndEachIsReadToItsEnd()
        {
            using (var server = new GameServerPeer())
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                int host = (int)client.Client.GetLocalHostId();
                var unhandled = new List<int>();
                client.Client.RmiUnhandled = id => unhandled.Add((int)id);
                List<int> values = client.Stub.Values;

                string four = Calls(1, 2, 3, 4);
                int cut = four.Length - 8;
                server.Command("rawbytes " + host + " " + four.Substring(0, cut));
                client.PumpUntil(() => values.Count > 0, "no call");
                CollectionAssert.AreEqual(new[] { 1, 2, 3 }, values, "the three whole messages of the block");
                client.PumpFor(50);
                Assert.AreEqual(3, values.Count, "the half message waits");
                server.Command("rawbytes " + host + " " + four.Substring(cut));
                client.PumpUntil(() => values.Count > 3, "no fourth call");
                CollectionAssert.AreEqual(new[] { 1, 2, 3, 4 }, values);

                // An RMI no stub knows (3999): one notice with its id.
                server.Command("rawbytes " + host + " 1357" + "03" + "019F0F");
                client.PumpUntil(() => unhandled.Count > 0, "no unhandled-call notice");
                client.PumpFor(50);
                CollectionAssert.AreEqual(new[] { 3999 }, unhandled);

                // A time pong (type 30: two 64-bit times) with one byte more is taken, then reported.
                Assert.IsFalse(client.Errors.Exists(e => e.Type == ErrorType.InvalidMessage), string.Join("; ", client.Errors));
                server.Command("rawbytes " + host + " 1357" + "12" + "1E" + "0100000000000000" + "0200000000000000" + "AA");
                client.PumpUntil(() => client.Errors.Exists(e => e.Type == ErrorType.InvalidMessage), "no report of the unread byte");

                // So is a call of the server's control protocol (a keep-alive request, 63013) that
                // the library takes itself.
                client.Errors.Clear();
                server.Command("rawbytes " + host + " 1357" + "04" + "0125F6" + "AA");
                client.PumpUntil(() => client.Errors.Exists(e => e.Type == ErrorType.InvalidMessage), "no report of the control call's unread byte");
                Assert.AreEqual(0, client.Lefts.Count, "the connection stays");
            }
        }

        [Test]
        public void HandlersDeferTheirItemOrHoldTheRest()
        {
            using (var server = new GameServerPeer())
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                int host = (int)client.Client.GetLocalHostId();
                var requests = new Dictionary<int, Action>();
                int delivery = 0;
                client.Stub.Before = summary =>
                {
                    Action request;
                    if (requests.TryGetValue(delivery++, out request))
                        request();
                };
                List<int> values = client.Stub.Values;

                // Deferred: the pump goes on with the next items, and the next pump brings it again.
                requests[0] = client.Client.DeferCurrentItem;
                server.Command("rawbytes " + host + " " + Calls(0, 1, 2));
                client.PumpUntil(() => values.Count > 0, "no call");
                CollectionAssert.AreEqual(new[] { 0, 1, 2 }, values);
                client.Client.PumpEvents();
                CollectionAssert.AreEqual(new[] { 0, 1, 2, 0 }, values);
                client.Client.PumpEvents();
                Assert.AreEqual(4, values.Count, "a deferred item comes back once");

                // Held: nothing more in this pump.
                values.Clear();
                delivery = 0;
                requests.Clear();
                requests[0] = client.Client.HoldRemainingItems;
                server.Command("rawbytes " + host + " " + Calls(10, 11, 12));
                client.PumpUntil(() => values.Count > 0, "no call");
                CollectionAssert.AreEqual(new[] { 10 }, values);
                client.Client.PumpEvents();
                CollectionAssert.AreEqual(new[] { 10, 11, 12 }, values);

                // Both: the item waits behind the rest, which waits for the next pump too.
                values.Clear();
                delivery = 0;
                requests.Clear();
                requests[0] = () => { client.Client.DeferCurrentItem(); client.Client.HoldRemainingItems(); };
                server.Command("rawbytes " + host + " " + Calls(20, 21));
                client.PumpUntil(() => values.Count > 0, "no call");
                CollectionAssert.AreEqual(new[] { 20 }, values);
                client.Client.PumpEvents();
                CollectionAssert.AreEqual(new[] { 20, 21, 20 }, values);
                Assert.AreEqual(0, client.Exceptions.Count);
            }
        }
    }
}
