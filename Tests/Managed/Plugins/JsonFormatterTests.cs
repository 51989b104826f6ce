using System;
using System.Collections.Generic;
using KorvaEngine.Tests;
using NUnit.Framework;
using QVXNetKit;

namespace KorvaGame.Tests
{
    // The pretty printer for logs: its lines, and that what it prints loads as what it was given.
    [TestFixture]
    public class JsonFormatterTests
    {
        static readonly string NL = Environment.NewLine;

        [Test]
        public void ACompactObjectBecomesFourLines()
        {
            Assert.AreEqual("{" + NL + "\t\"a\": 1, \t" + NL + "\t\"b\": [1, 2]" + NL + "}", JsonFormatter.FormatText("{\"a\":1,\"b\":[1,2]}"));
            StringAssert.StartsWith("[{" + NL + "\t\t\"a\": 1" + NL + "\t}", JsonFormatter.FormatText("[{\"a\":1},{\"b\":2}]"),
                                    "the first object of a top-level array opens inline");
            Assert.AreEqual("{" + NL + "\t\"s\": \"a b\"\t\r\n" + NL + "}", JsonFormatter.FormatText("{ \"s\" : \"a b\"\t\r\n}"));
        }

        [Test]
        public void QuotesAfterEscapesAreTrackedByTheEscapesNotThePreviousCharacter()
        {
            Assert.AreEqual("{" + NL + "\t\"a\": \"x\\\\\", \t" + NL + "\t\"b\": 2" + NL + "}", JsonFormatter.FormatText("{\"a\":\"x\\\\\",\"b\":2}"));
            Assert.AreEqual("{" + NL + "\t\"q\": \"say \\\"hi, there\\\"\"" + NL + "}", JsonFormatter.FormatText("{\"q\":\"say \\\"hi, there\\\"\"}"));
        }

        [Test]
        public void UnbalancedTextComesBackUnchangedAndLogsWithoutThrowing()
        {
            foreach (string text in new[] { "}", "{\"a\":1}}", "]", "[1]]" })
                Assert.AreEqual(text, JsonFormatter.FormatText(text));
            using (var console = new ConsoleCapture())
            {
                RestUtils.LogJson("{\"a\":1}}");
                StringAssert.Contains("{\"a\":1}}", console.Text);
            }
        }

        [Test]
        public void WhatItPrintsLoadsAsWhatItWasGiven()
        {
            var texts = new List<string>(PluginOracle.Corpus().Values);
            texts.Remove(PluginOracle.Corpus()["lenient.json"]);
            texts.Add("{\"a\":\"x\\\\\",\"b\":[\"\\\\\",{\"c\":\"\\\"\"}],\"d\":\"it's\"}");
            var formatted = new List<string>();
            foreach (string text in texts)
                formatted.Add(JsonFormatter.FormatText(text));
            string[] expected = PluginOracle.Loads(texts);
            string[] loaded = PluginOracle.Loads(formatted);
            for (int i = 0; i < texts.Count; i++)
                Assert.AreEqual(expected[i], loaded[i], formatted[i]);
        }
    }
}
