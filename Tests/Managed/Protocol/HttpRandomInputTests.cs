using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Threading;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Random inputs for the HTTP side's readers, mutated by a seeded generator from the corpus of
    // Tests/Fuzz/corpus/json (KORVA_JSON_CORPUS): JSON texts for the codec, and replies encrypted
    // by openssl for the web-API client. A parse gives a tree (that writes and reads again) or
    // null; a reply completes its request exactly once and leaves the client idle; no exception,
    // no case that does not end.
    [TestFixture]
    public class HttpRandomInputTests : HttpFixture
    {
        const string JsonAlphabet = "{}[]:,\"\\/ \t\r\n-+.eE0123456789truefalsnu\u00e9\ud83c\udfb3";
        const string Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= %-_\n";

        static string Corpus()
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_JSON_CORPUS");
            Assert.IsNotNull(folder, "KORVA_JSON_CORPUS names Tests/Fuzz/corpus/json");
            return folder;
        }

        static List<string> Lines(string path)
        {
            var lines = new List<string>();
            foreach (string line in File.ReadAllLines(path))
            {
                if (line.Length > 0 && line[0] != '#')
                    lines.Add(line);
            }
            return lines;
        }

        static string Mutate(System.Random random, string text, List<string> pool, string alphabet)
        {
            var builder = new StringBuilder(text);
            for (int edits = 1 + random.Next(5); edits > 0; --edits)
            {
                int at = builder.Length == 0 ? 0 : random.Next(builder.Length);
                switch (random.Next(6))
                {
                    case 0:
                        builder.Insert(at, alphabet[random.Next(alphabet.Length)]);
                        break;
                    case 1:
                        if (builder.Length > 0)
                            builder.Remove(at, 1);
                        break;
                    case 2:
                        if (builder.Length > 0)
                            builder[at] = alphabet[random.Next(alphabet.Length)];
                        break;
                    case 3:
                        builder.Length = at;
                        break;
                    case 4:
                        string other = pool[random.Next(pool.Count)];
                        int start = random.Next(other.Length);
                        builder.Insert(at, other.Substring(start, random.Next(other.Length - start)));
                        break;
                    default:
                        builder.Insert(at, new string(random.Next(2) == 0 ? '[' : '{', random.Next(700)));
                        break;
                }
            }
            return builder.ToString();
        }

        [Test]
        public void MutatedJsonTextsParseOrGiveNull()
        {
            var pool = new List<string>();
            foreach (string file in Directory.GetFiles(Corpus(), "*.json"))
                pool.Add(File.ReadAllText(file));
            var random = new System.Random(65);
            var inputs = new List<string>();
            for (int i = 0; i < 4000; ++i)
                inputs.Add(Mutate(random, pool[random.Next(pool.Count)], pool, JsonAlphabet));
            string current = null;
            Exception failure = null;
            var worker = new Thread(() =>
            {
                try
                {
                    foreach (string input in inputs)
                    {
                        Volatile.Write(ref current, input);
                        object tree = JsonCodec.Parse(input);
                        if (tree != null && JsonCodec.Parse(JsonCodec.Serialize(tree)) == null)
                            throw new InvalidOperationException("written text does not read: " + JsonCodec.Serialize(tree));
                    }
                }
                catch (Exception error)
                {
                    failure = error;
                }
            });
            worker.Start();
            if (!worker.Join(TimeSpan.FromSeconds(120)))
                Assert.Fail("a case did not end: " + Volatile.Read(ref current));
            if (failure != null)
                Assert.Fail("input " + JsonCodec.Serialize(Volatile.Read(ref current)) + ": " + failure);
        }

        [Test]
        public void MutatedRepliesCompleteTheirRequestOnce()
        {
            VMApi api = new VMApi(SetupFile.Use(SetupFile.Standard() + VMApiTests.Vocabulary));
            var pool = Lines(Path.Combine(Corpus(), "replies.txt"));
            Assert.AreEqual(4, pool.Count);
            var random = new System.Random(66);
            int calls = 0, successes = 0;
            for (int i = 0; i < 1000; ++i)
            {
                string input = i < pool.Count ? pool[i] : Mutate(random, pool[random.Next(pool.Count)], pool, Base64Alphabet);
                VMApi.ResponseCallback count = (success, code, text) =>
                {
                    ++calls;
                    if (success)
                    {
                        ++successes;
                        var reply = JsonCodec.Parse(text) as Dictionary<string, object>;
                        Assert.IsNotNull(reply, text);
                        Assert.AreEqual(true, reply["result"], text);
                    }
                };
                if (random.Next(4) == 0)
                    api.RequestApi0(10008, 1, "K1", count);
                else
                    api.RequestApi2("K1", count);
                try
                {
                    api.Receive(input);
                }
                catch (Exception error)
                {
                    Assert.Fail("reply " + input + " threw " + error);
                }
                Assert.AreEqual(i + 1, calls, "reply " + input);
                Assert.IsFalse(api.IsBusy(), "reply " + input);
            }
            // The corpus's own replies: version and login succeed (string key), failure does not.
            Assert.GreaterOrEqual(successes, 1);
        }
    }
}
