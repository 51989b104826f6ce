using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using KorvaNet;
using NUnit.Framework;
using VMNetworkFrameworkCS;
using Random = System.Random;

namespace KorvaGame.Tests
{
    // The 56 requests as the peer's encoder writes them and the 68 messages as it writes them
    // reaching their handlers, with the receiver's rules: numbers not the game's, senders other
    // than the server, short messages, missing handlers and the call summaries.
    [TestFixture]
    public class GameCallCatalogueTests
    {
        // Keeps each request's bytes on their way to the library's core.
        sealed class CapturingProxy : GameRmiProxy
        {
            public readonly List<string> Sent = new List<string>();
            public readonly List<RmiContext> Contexts = new List<RmiContext>();

            public override bool SendCall(HostID[] remotes, RmiContext context, Message message, string callName, RmiID id)
            {
                Sent.Add(GameWire.Hex(message));
                Contexts.Add(context);
                return base.SendCall(remotes, context, message, callName, id);
            }
        }

        [Test]
        public void EveryRequestIsWrittenAsThePeerEncodesIt()
        {
            var core = new RecordingCore();
            var proxy = new CapturingProxy();
            core.AddProxy(proxy);
            Assert.AreEqual(Enumerable.Range(3001, 56).ToArray(), proxy.CallIdList.Select(id => (int)id).ToArray());

            proxy.Send3013(HostID.Server, RmiContext.ReliableStrongCipher);
            proxy.Send3001(HostID.Server, RmiContext.ReliableStrongCipher, "", 7);
            Assert.AreEqual(new[] { "c50b", "b90b0007000000" }, proxy.Sent.ToArray());
            proxy.Sent.Clear();

            var random = new Random(3056);
            var script = new List<string>();
            for (int number = 3001; number <= 3056; number++)
            {
                MethodInfo send = typeof(GameRmiProxy).GetMethods().Single(
                    m => m.Name == "Send" + number && m.GetParameters()[0].ParameterType == typeof(HostID));
                var arguments = new List<object> { HostID.Server, RmiContext.ReliableStrongCipher };
                var values = new List<string>();
                foreach (ParameterInfo parameter in send.GetParameters().Skip(2))
                {
                    object value = GameWire.Sample(parameter.ParameterType, random);
                    arguments.Add(value);
                    values.Add(GameWire.Literal(value));
                }
                Assert.IsTrue((bool)send.Invoke(proxy, arguments.ToArray()), "request " + number);
                script.Add("print(g.encode_call(" + number + ", [" + string.Join(", ", values) + "]).hex())");
            }
            string[] expected = GameWire.Python(string.Join("\n", script)).Split('\n');
            Assert.AreEqual(56, proxy.Sent.Count);
            for (int i = 0; i < 56; i++)
                Assert.AreEqual(expected[i].Trim(), proxy.Sent[i], "request " + (3001 + i));
            Assert.IsTrue(core.SentTo.All(hosts => hosts.Length == 1 && hosts[0] == HostID.Server));
        }

        // A stub whose every handler notes its number and arguments.
        static GameRmiStub RecordingStub(List<string> calls)
        {
            var stub = new GameRmiStub();
            for (int number = 4001; number <= 4068; number++)
            {
                FieldInfo field = typeof(GameRmiStub).GetField("Handle" + number);
                int captured = number;
                field.SetValue(stub, GameWire.Handler(field.FieldType, values => calls.Add(captured + " " + GameWire.Literal(values))));
            }
            return stub;
        }

        static bool Deliver(GameRmiStub stub, Message message, HostID sender)
        {
            return stub.DispatchCall(new ReceivedMessage(message, sender), null);
        }

        [Test]
        public void EveryMessageOfThePeerReachesItsHandlerWithItsValues()
        {
            var random = new Random(4068);
            var script = new List<string>();
            var literals = new List<string>();
            for (int number = 4001; number <= 4068; number++)
            {
                ParameterInfo[] parameters = typeof(GameRmiStub).GetField("Handle" + number).FieldType.GetMethod("Invoke").GetParameters();
                string values = "[" + string.Join(", ", parameters.Skip(2).Select(p => GameWire.Literal(GameWire.Sample(p.ParameterType, random)))) + "]";
                literals.Add(number + " " + values);
                script.Add("print(g.encode_call(" + number + ", " + values + ").hex())");
            }
            string[] encoded = GameWire.Python(string.Join("\n", script)).Split('\n');
            var calls = new List<string>();
            GameRmiStub stub = RecordingStub(calls);
            var core = new RecordingCore();
            core.AddStub(stub);
            for (int i = 0; i < 68; i++)
            {
                Message message = GameWire.FromHex(encoded[i].Trim());
                Assert.IsTrue(Deliver(stub, message, HostID.Server), "message " + (4001 + i));
                Assert.AreEqual(message.Length, message.ReadPosition, "message " + (4001 + i) + " read to its end");
            }
            CollectionAssert.AreEqual(literals, calls);
            CollectionAssert.IsEmpty(core.Warnings);
        }

        [Test]
        public void TheReceiversRules()
        {
            var calls = new List<string>();
            GameRmiStub stub = RecordingStub(calls);
            stub.Handle4026 = new GameRmiStub().Handle4026;
            var core = new RecordingCore();
            core.AddStub(stub);
            var before = new List<int>();
            var after = new List<int>();
            stub.ReportCallSummaries = true;
            stub.BeforeRmiInvocation = summary => before.Add(summary.RmiID);
            stub.AfterRmiInvocation = summary => after.Add(summary.RmiID);
            var malformed = new List<int>();
            stub.MalformedMessage = id => malformed.Add((int)id);

            // Not the game's numbers: refused, read position kept.
            foreach (string hex in new[] { "9f0f00000000", "e50f00000000", "0f" })
            {
                Message message = GameWire.FromHex(hex);
                message.SetReadPosition(0);
                Assert.IsFalse(Deliver(stub, message, HostID.Server), hex);
                Assert.AreEqual(0, message.ReadPosition, hex);
            }
            // 4026 has no handler: consumed, reported as not implemented, summarised.
            Assert.IsTrue(Deliver(stub, GameWire.FromHex(GameWire.Encode(4026, "[5, 'x']")), HostID.Server));
            Assert.AreEqual(1, core.Warnings.Count(w => w.Contains("Message4026") && w.Contains("no handler")));
            CollectionAssert.AreEqual(new[] { 4026 }, before);
            CollectionAssert.AreEqual(new[] { 4026 }, after);

            // Only the server's messages are delivered.
            string chips = GameWire.Encode(4018, "[123456789012]");
            Assert.IsTrue(Deliver(stub, GameWire.FromHex(chips), HostID.None));
            Assert.IsTrue(Deliver(stub, GameWire.FromHex(chips), (HostID)7));
            CollectionAssert.IsEmpty(calls);
            Assert.IsTrue(Deliver(stub, GameWire.FromHex(chips), HostID.Server));
            CollectionAssert.AreEqual(new[] { "4018 [123456789012]" }, calls);

            // A message shorter than its arguments reaches no handler: a cut 4018 would zero the
            // chips, a bare 4001 would log in with defaults.
            calls.Clear();
            before.Clear();
            after.Clear();
            Assert.IsTrue(Deliver(stub, GameWire.FromHex(chips.Substring(0, chips.Length - 2)), HostID.Server));
            Assert.IsTrue(Deliver(stub, GameWire.FromHex("a10f"), HostID.Server));
            CollectionAssert.IsEmpty(calls);
            CollectionAssert.IsEmpty(before);
            CollectionAssert.AreEqual(new[] { 4018, 4001 }, malformed);
        }
    }
}
