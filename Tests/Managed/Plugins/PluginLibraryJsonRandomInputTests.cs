using System;
using System.Collections.Generic;
using JsonTree;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Random inputs from the plugin JSON corpus for the two library readers nothing in the game
    // calls: JsonTree's reader gives a tree or a FormatException, the hash-table codec a value,
    // null or a FormatException for a malformed number; what either reads writes again and reads
    // back. No other exception, no case that does not end.
    [TestFixture]
    public class PluginLibraryJsonRandomInputTests
    {
        const int Cases = 4000;

        static void Check(string input)
        {
            var reader = new JsonReader();
            JsonNode tree = null;
            try
            {
                tree = reader.Parse(input);
            }
            catch (FormatException)
            {
            }
            if (tree != null)
            {
                foreach (bool indented in new[] { true, false })
                {
                    JsonFormat.IndentedOutput = indented;
                    reader.Parse(tree.ToString());
                }
            }
            object value = null;
            try
            {
                value = HashtableJson.Decode(input);
            }
            catch (FormatException)
            {
            }
            // Lone surrogates are written as escapes, which the reader refuses.
            if (value != null && !PluginJsonRandomInputTests.HasLoneSurrogate(input) && HashtableJson.Decode(HashtableJson.Encode(value)) == null)
                throw new InvalidOperationException("HashtableJson wrote what it cannot read: " + HashtableJson.Encode(value));
            HashtableJson.LastErrorSnippet();
        }

        [Test]
        public void MutatedCorpusTextsReadOrFailCleanly()
        {
            var pool = new List<string>(PluginOracle.Corpus().Values);
            var inputs = new List<string>();
            var random = new System.Random(20261219);
            for (int i = 0; i < Cases; i++)
                inputs.Add(PluginJsonRandomInputTests.Mutate(random, pool[random.Next(pool.Count)], pool));

            bool indented = JsonFormat.IndentedOutput;
            try
            {
                // A small stack: neither reader may recurse as deeply as its input nests.
                PluginJsonRandomInputTests.RunCases(inputs, Check, 1024 * 1024);
            }
            finally
            {
                JsonFormat.IndentedOutput = indented;
            }
        }
    }
}
