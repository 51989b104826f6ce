using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using KorvaNet;
using NUnit.Framework;
using VMNetworkFrameworkCS;
using Random = System.Random;

namespace KorvaGame.Tests
{
    // Random changes to the peer's messages (Tests/Fuzz/corpus/game_messages): each is delivered
    // to its handler, refused as not the game's, or dropped as too short (which closes the
    // connection), exactly one of them, and none throws.
    [TestFixture]
    public class GameMessageRandomTests
    {
        static byte[] Mutate(byte[] original, Random random, out bool cut)
        {
            var bytes = new List<byte>(original);
            cut = false;
            switch (random.Next(6))
            {
                case 0:
                    bytes[random.Next(bytes.Count)] ^= (byte)(1 << random.Next(8));
                    break;
                case 1:
                    // A cut inside the arguments (the number stays whole).
                    if (original.Length > 2)
                    {
                        bytes = new List<byte>(original.Take(2 + random.Next(original.Length - 2)));
                        cut = true;
                    }
                    break;
                case 2:
                    bytes.Insert(random.Next(bytes.Count + 1), (byte)random.Next(256));
                    break;
                case 3:
                    bytes[random.Next(bytes.Count)] = random.Next(2) == 0 ? (byte)0xFF : (byte)0x7F;
                    break;
                case 4:
                    for (int i = random.Next(1, 9); i > 0; i--)
                        bytes.Add((byte)random.Next(256));
                    break;
                default:
                    for (int i = random.Next(1, 4); i > 0; i--)
                        bytes[random.Next(bytes.Count)] = (byte)random.Next(256);
                    break;
            }
            return bytes.ToArray();
        }

        [Test]
        public void EveryChangedMessageIsDeliveredRefusedOrDropped()
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_GAME_MESSAGE_CORPUS");
            Assert.IsNotNull(folder, "KORVA_GAME_MESSAGE_CORPUS names the corpus");
            string[] files = Directory.GetFiles(folder, "*.bin").OrderBy(f => f, StringComparer.Ordinal).ToArray();
            Assert.AreEqual(68, files.Length);

            int delivered = 0, refused = 0, dropped = 0;
            var stub = new GameRmiStub();
            new RecordingCore().AddStub(stub);
            int handled = 0, malformed = 0;
            for (int number = 4001; number <= 4068; number++)
            {
                FieldInfo field = typeof(GameRmiStub).GetField("Handle" + number);
                field.SetValue(stub, GameWire.Handler(field.FieldType, values => handled++));
            }
            stub.MalformedMessage = id => malformed++;

            var random = new Random(19103);
            foreach (string file in files)
            {
                byte[] original = File.ReadAllBytes(file);
                for (int round = 0; round < 60; round++)
                {
                    bool cut;
                    byte[] changed = Mutate(original, random, out cut);
                    var message = new Message();
                    message.AppendBytes(changed);
                    handled = malformed = 0;
                    bool taken = stub.DispatchCall(new ReceivedMessage(message, HostID.Server), null);
                    string what = Path.GetFileName(file) + " round " + round + ": " + BitConverter.ToString(changed);
                    Assert.AreEqual(1, (taken ? 0 : 1) + handled + malformed, what);
                    if (!taken)
                    {
                        Assert.AreEqual(0, message.ReadPosition, what);
                        refused++;
                    }
                    else if (handled == 1)
                    {
                        Assert.IsFalse(cut, "a cut message reached its handler: " + what);
                        delivered++;
                    }
                    else
                        dropped++;
                }
            }
            // Each outcome happens often enough for the run to mean something.
            Assert.Greater(delivered, 200);
            Assert.Greater(refused, 20);
            Assert.Greater(dropped, 200);
        }
    }
}
