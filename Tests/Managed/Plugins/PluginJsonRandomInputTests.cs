using System;
using System.Collections.Generic;
using System.Text;
using System.Threading;
using KorvaEngine.Tests;
using NUnit.Framework;
using QVXNetKit;

namespace KorvaGame.Tests
{
    // Random inputs for the toolkit's JSON readers and printer, mutated from the plugin JSON
    // corpus by a seeded generator: each read gives a value or nothing (the facade then logs), a
    // value written again reads again, and the printer returns a text; no exception, no case that
    // does not end.
    [TestFixture]
    public class PluginJsonRandomInputTests
    {
        const int Cases = 4000;
        const string Alphabet = "{}[]:,\"\\/ \t\r\n-+.eE0123456789truefalsnubfu\u00e9\ud83c\udfb3'";

        internal static string Mutate(System.Random random, string text, List<string> pool)
        {
            var builder = new StringBuilder(text);
            int edits = 1 + random.Next(6);
            for (int i = 0; i < edits; i++)
            {
                int at = builder.Length == 0 ? 0 : random.Next(builder.Length);
                switch (random.Next(6))
                {
                    case 0:
                        builder.Insert(at, Alphabet[random.Next(Alphabet.Length)]);
                        break;
                    case 1:
                        if (builder.Length > 0)
                            builder.Remove(at, 1);
                        break;
                    case 2:
                        if (builder.Length > 0)
                            builder[at] = Alphabet[random.Next(Alphabet.Length)];
                        break;
                    case 3:
                        builder.Length = at;
                        break;
                    case 4:
                    {
                        string other = pool[random.Next(pool.Count)];
                        int start = random.Next(other.Length);
                        builder.Insert(at, other.Substring(start, random.Next(other.Length - start)));
                        break;
                    }
                    default:
                        builder.Insert(at, new string(random.Next(2) == 0 ? '[' : '{', random.Next(700)));
                        break;
                }
            }
            return builder.ToString();
        }

        // PlainJson takes unescaped lone surrogates in but writes them as escapes, which no reader
        // takes: such trees do not go round.
        internal static bool HasLoneSurrogate(string text)
        {
            for (int i = 0; i < text.Length; i++)
            {
                if (char.IsHighSurrogate(text[i]) && i + 1 < text.Length && char.IsLowSurrogate(text[i + 1]))
                    i++;
                else if (char.IsSurrogate(text[i]))
                    return true;
            }
            return false;
        }

        static void Check(string input)
        {
            object plain = PlainJson.Decode(input);
            if (plain != null && !HasLoneSurrogate(input) && PlainJson.Decode(PlainJson.Encode(plain)) == null)
                throw new InvalidOperationException("PlainJson wrote what it cannot read: " + PlainJson.Encode(plain));
            object mapped;
            if (MappedJson.TryDeserialize(input, out mapped))
            {
                object again;
                string written = MappedJson.Serialize(mapped);
                if (written == null || !MappedJson.TryDeserialize(written, out again))
                    throw new InvalidOperationException("MappedJson wrote what it cannot read: " + written);
            }
            if (JsonFormatter.FormatText(input) == null)
                throw new InvalidOperationException("the printer returned nothing");
        }

        // Each input checked in turn on a worker thread of the given stack size: a failure or a
        // case that does not end fails the test, naming the input.
        internal static void RunCases(List<string> inputs, Action<string> check, int stackSize)
        {
            string current = null;
            Exception failure = null;
            var worker = new Thread(() =>
            {
                try
                {
                    foreach (string input in inputs)
                    {
                        Volatile.Write(ref current, input);
                        check(input);
                    }
                    Volatile.Write(ref current, null);
                }
                catch (Exception e)
                {
                    failure = e;
                }
            }, stackSize);
            worker.Start();
            if (!worker.Join(TimeSpan.FromSeconds(120)))
                Assert.Fail("a case did not end: " + PluginOracle.Units(Volatile.Read(ref current)));
            if (failure != null)
                Assert.Fail(failure + "\ninput (UTF-16LE hex): " + PluginOracle.Units(current));
        }

        [Test]
        public void MutatedCorpusTextsReadOrFailCleanly()
        {
            var pool = new List<string>(PluginOracle.Corpus().Values);
            var inputs = new List<string>();
            var random = new System.Random(20131218);
            for (int i = 0; i < Cases; i++)
                inputs.Add(Mutate(random, pool[random.Next(pool.Count)], pool));

            RunCases(inputs, Check, 16 * 1024 * 1024);

            // The facade logs each failure (the engine's log loses texts with lone surrogates).
            for (int i = 0; i < 200; i++)
            {
                if (HasLoneSurrogate(inputs[i]))
                    continue;
                foreach (bool useMapped in new[] { true, false })
                {
                    RestJson.UseMappedJson = useMapped;
                    using (var console = new ConsoleCapture())
                    {
                        object value = RestJson.Decode(inputs[i]);
                        if (value == null && !inputs[i].Trim().StartsWith("null", StringComparison.Ordinal))
                            StringAssert.Contains("RestJson: the text is not JSON", console.Text, PluginOracle.Units(inputs[i]));
                    }
                }
            }
            RestJson.UseMappedJson = true;
        }
    }
}
