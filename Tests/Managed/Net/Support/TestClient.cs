using System;
using System.Collections.Generic;
using System.Threading;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // The application's side of one call protocol for the tests: Throw (3001) carries one int32.
    class ThrowProxy : RmiProxy
    {
        public const ushort ThrowId = 3001;
        static readonly RmiID[] s_Ids = { (RmiID)ThrowId };

        public override RmiID[] CallIdList { get { return s_Ids; } }

        public virtual bool Throw(HostID remote, RmiContext context, int value, byte[] padding = null)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ThrowId);
            message.WriteInt32(value);
            if (padding != null)
                message.WriteBytes(padding);
            return SendCall(new[] { remote }, context, message, "Throw", (RmiID)ThrowId);
        }
    }

    class ThrowStub : RmiStub
    {
        static readonly RmiID[] s_Ids = { (RmiID)ThrowProxy.ThrowId };
        public readonly List<int> Values = new List<int>();
        public readonly List<RmiContext> Contexts = new List<RmiContext>();
        public readonly List<byte[]> Tails = new List<byte[]>();     // the bytes after the value
        public Action<BeforeRmiSummary> Before = summary => { };

        public override RmiID[] IdList { get { return s_Ids; } }
        public override int IdCount { get { return 1; } }

        public override bool DispatchCall(ReceivedMessage received, object userObject)
        {
            Message message = received.Message;
            int start = message.ReadPosition;
            RmiID id;
            if (!message.ReadRmiID(out id) || (ushort)id != ThrowProxy.ThrowId)
            {
                message.SetReadPosition(start);
                return false;
            }
            int value;
            message.ReadInt32(out value);
            Before(new BeforeRmiSummary { RmiID = (int)id, Remote = received.Sender, CallName = "Throw" });
            Values.Add(value);
            Tails.Add(message.RemainingBytes());
            Contexts.Add(new RmiContext { SenderHostID = received.Sender, EncryptionMode = received.EncryptionMode });
            return true;
        }
    }

    // A NetClient with every event recorded, pumped by the test's thread.
    class TestClient : IDisposable
    {
        public const int WaitMs = 15000;    // only guards against a hang

        public readonly NetClient Client = new NetClient();
        public readonly ThrowProxy Proxy = new ThrowProxy();
        public readonly ThrowStub Stub = new ThrowStub();
        public readonly List<ErrorInfo> Joins = new List<ErrorInfo>();
        public readonly List<ByteArray> JoinReplies = new List<ByteArray>();
        public readonly List<ErrorInfo> Lefts = new List<ErrorInfo>();
        public readonly List<ErrorInfo> Errors = new List<ErrorInfo>();
        public readonly List<ErrorInfo> Warnings = new List<ErrorInfo>();
        public readonly List<Exception> Exceptions = new List<Exception>();

        public TestClient()
        {
            Client.AddProxy(Proxy);
            Client.AddStub(Stub);
            Client.JoinCompleted = (info, reply) => { Joins.Add(info); JoinReplies.Add(reply); };
            Client.ServerLeft = info => Lefts.Add(info);
            Client.ErrorReported = info => Errors.Add(info);
            Client.WarningReported = info => Warnings.Add(info);
            Client.ExceptionCaught = (host, error) => Exceptions.Add(error);
        }

        public static ConnectParams Params(int port)
        {
            var param = new ConnectParams();
            param.ServerAddress = "127.0.0.1";
            param.ServerPort = (ushort)port;
            param.UserData = ByteArray.FromArray(new byte[] { 0x55, 0x66 });
            return param;
        }

        public void Connect(int port)
        {
            Assert.IsTrue(Client.Connect(Params(port)));
        }

        // Connects and pumps until the join event arrived; asserts it succeeded.
        public void Join(int port)
        {
            Connect(port);
            PumpUntil(() => Joins.Count > 0, "no join event");
            Assert.AreEqual(ErrorType.Ok, Joins[0].Type, Joins[0].ToString());
        }

        public void PumpUntil(Func<bool> done, string what, int timeoutMs = WaitMs)
        {
            var watch = System.Diagnostics.Stopwatch.StartNew();
            while (true)
            {
                Client.PumpEvents();
                if (done())
                    return;
                if (watch.ElapsedMilliseconds > timeoutMs)
                    Assert.Fail(what + " within " + timeoutMs + " ms");
                Thread.Sleep(2);
            }
        }

        // At least one pump, however late the thread gets to run.
        public void PumpFor(int ms)
        {
            var watch = System.Diagnostics.Stopwatch.StartNew();
            do
            {
                Client.PumpEvents();
                Thread.Sleep(2);
            } while (watch.ElapsedMilliseconds < ms);
        }

        public void Dispose()
        {
            Client.Dispose();
        }
    }
}
