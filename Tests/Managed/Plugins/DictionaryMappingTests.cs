using System;
using System.Collections;
using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;
using QVXNetKit;

namespace KorvaGame.Tests
{
    public class MappedBowler
    {
        [FieldKey("name")] public string name = "unset";
        [FieldKey("games")] int games;
        [FieldKey("ball", typeof(MappedBall))] public MappedBall ball;
        [FieldKey("balls", typeof(MappedBall), true)] public List<MappedBall> balls;
        [FieldKey("scores")] public List<int> scores;
        [FieldKey("labels", typeof(string), true)] public List<string> labels;

        public int Games
        {
            get { return games; }
        }
    }

    public class MappedBall
    {
        [FieldKey("weight")] public double weight;
    }

    public class FilledScore : ObjectFiller
    {
        public string player;
        public long pins;
        public int lane;
        public List<int> frames;
        public MappedBall ball;
        public bool Strike { get; set; }
        public string ReadOnly
        {
            get { return "fixed"; }
        }
    }

    public class TypedFrame
    {
        public int pins;
        public string mark { get; set; }
        public MappedBall ball;
    }

    // Dictionary-to-object mapping, the self-filling base and the typed decoder, and the
    // level-keyed diagnostic reporting: tables of cases and the log lines each writes.
    [TestFixture]
    public class DictionaryMappingTests
    {
        readonly List<string> m_Log = new List<string>();

        [SetUp]
        public void Listen()
        {
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(type + " " + text));
        }

        [TearDown]
        public void Restore()
        {
            Application.RegisterLogCallback(null);
            RestJson.UseMappedJson = true;
        }

        int Lines(string part)
        {
            return m_Log.FindAll(line => line.Contains(part)).Count;
        }

        [Test]
        public void ToObjectMapsNestedObjectsAndFlaggedListsAndConsumesTheKeys()
        {
            var dictionary = (Dictionary<string, object>)PlainJson.Decode(
                "{\"name\":\"Ann\",\"games\":12,\"ball\":{\"weight\":6.5},\"balls\":[{\"weight\":7},{\"weight\":5.5}],\"other\":1}");
            MappedBowler bowler = DictionaryMapping.ToObject<MappedBowler>(dictionary);
            Assert.AreEqual("Ann", bowler.name);
            Assert.AreEqual(12, bowler.Games, "a non-public field, converted from a 64-bit integer");
            Assert.AreEqual(6.5, bowler.ball.weight);
            Assert.AreEqual(2, bowler.balls.Count);
            Assert.AreEqual(7.0, bowler.balls[0].weight);
            CollectionAssert.AreEqual(new[] { "other" }, new List<string>(dictionary.Keys), "mapped keys are consumed");
            Assert.AreEqual(0, m_Log.Count);

            var unflagged = new Dictionary<string, object> { { "scores", new List<object> { 1L, 2L } }, { "name", "Bo" } };
            bowler = DictionaryMapping.ToObject<MappedBowler>(unflagged);
            Assert.IsNull(bowler.scores, "the field keeps its value");
            Assert.IsTrue(unflagged.ContainsKey("scores"), "the key stays");
            Assert.AreEqual(1, m_Log.Count, string.Join("\n", m_Log));
            StringAssert.StartsWith("Error ", m_Log[0]);
            StringAssert.Contains("scores", m_Log[0]);

            Assert.Throws<InvalidCastException>(() => DictionaryMapping.ToList<MappedBall>(new List<object> { 1L }));
            Assert.Throws<FormatException>(() => DictionaryMapping.ToObject<MappedBall>(new Dictionary<string, object> { { "weight", "heavy" } }));
        }

        [Test]
        public void ToDictionaryAndToHashtableWriteTheAttributedFields()
        {
            var bowler = new MappedBowler
            {
                name = "Cy",
                ball = new MappedBall { weight = 6 },
                balls = new List<MappedBall> { new MappedBall { weight = 7 } },
                labels = new List<string> { "a", "b" },
            };
            Dictionary<string, object> dictionary = DictionaryMapping.ToDictionary(bowler);
            Assert.AreEqual("Cy", dictionary["name"]);
            Assert.AreEqual(0, dictionary["games"]);
            Assert.AreEqual(6.0, ((Dictionary<string, object>)dictionary["ball"])["weight"]);
            Assert.AreEqual(7.0, ((Dictionary<string, object>)((List<object>)dictionary["balls"])[0])["weight"]);
            var labels = (List<object>)dictionary["labels"];
            Assert.AreEqual(2, labels.Count);
            foreach (object label in labels)
                Assert.AreEqual(0, ((Dictionary<string, object>)label).Count, "texts have no attributed fields");
            Assert.IsNull(dictionary["scores"]);

            Hashtable table = DictionaryMapping.ToHashtable(bowler);
            Assert.AreEqual(6.0, ((Hashtable)table["ball"])["weight"]);
            Assert.IsInstanceOf<ArrayList>(table["balls"]);
            Assert.AreEqual(7.0, ((Hashtable)((ArrayList)table["balls"])[0])["weight"]);
        }

        [Test]
        public void ObjectFillerSetsPlainSystemMembersUnchanged()
        {
            var score = new FilledScore();
            score.FillFromJson("{\"player\":\"Di\",\"pins\":9,\"frames\":[1],\"ball\":{\"weight\":1},\"Strike\":true,\"ReadOnly\":\"x\",\"missing\":0}");
            Assert.AreEqual("Di", score.player);
            Assert.AreEqual(9L, score.pins);
            Assert.IsNull(score.frames, "generic types are skipped");
            Assert.IsNull(score.ball, "non-system types are skipped");
            Assert.IsTrue(score.Strike);
            StringAssert.Contains("player: Di", score.ToString());
            StringAssert.Contains("Strike: True", score.ToString());
            Assert.Throws<ArgumentException>(() => score.FillFromJson("{\"lane\":9}"), "a decoded 64-bit integer for a 32-bit field");

            List<FilledScore> list = ObjectFiller.ListFromJson<FilledScore>("[{\"player\":\"E\"}, 3, {\"pins\":1}]");
            Assert.AreEqual(3, list.Count);
            Assert.AreEqual("E", list[0].player);
            Assert.IsNull(list[1].player, "an element that is no object stays unfilled");
            Assert.AreEqual(1L, list[2].pins);
            Assert.IsNull(ObjectFiller.ListFromJson<FilledScore>("{}"));
        }

        [Test]
        public void TypedDecoderLogsAMismatchedShapeOnceAndGivesTheDefault()
        {
            RestJson.UseMappedJson = false;
            List<TypedFrame> frames = RestJson.Decode<List<TypedFrame>>("{\"frames\":[{\"pins\":7,\"mark\":\"/\"},3,{\"pins\":1}]}", "frames");
            Assert.AreEqual(1, frames.Count, "the list ends at the first element that is no object");
            Assert.AreEqual(7, frames[0].pins, "a 64-bit value converted to the field's type");
            Assert.AreEqual("/", frames[0].mark);
            Assert.AreEqual(1, Lines("TypedDecoder"), string.Join("\n", m_Log));
            RestJson.UseMappedJson = false;
            var cases = new[]
            {
                new { Json = "[1]", Key = "frames" },
                new { Json = "{\"frames\":5}", Key = "frames" },
                new { Json = "[1]", Key = (string)null },
            };
            foreach (var c in cases)
            {
                m_Log.Clear();
                Assert.IsNull(TypedDecoder.Decode<TypedFrame>(c.Json, c.Key), c.Json);
                Assert.AreEqual(1, Lines("TypedDecoder"), c.Json + "\n" + string.Join("\n", m_Log));
            }
            m_Log.Clear();
            Assert.IsNull(TypedDecoder.Decode<List<TypedFrame>>("{\"a\":1}", null));
            Assert.AreEqual(1, Lines("TypedDecoder"));
            Assert.IsNull(TypedDecoder.Decode<TypedFrame>("null", null), "no value, no line");
            Assert.AreEqual(4, TypedDecoder.Decode<TypedFrame>("{\"pins\":\"4\",\"ball\":{}}", null).pins);
        }

        [Test]
        public void PluginLogReportsByLevel()
        {
            var cases = new[]
            {
                new { Level = 0, Raises = false, Errors = 0, Warnings = 0, Infos = 0, Group = 0 },
                new { Level = 1, Raises = false, Errors = 1, Warnings = 0, Infos = 0, Group = 1 },
                new { Level = 2, Raises = true, Errors = 0, Warnings = 0, Infos = 0, Group = 2 },
                new { Level = 3, Raises = false, Errors = 1, Warnings = 0, Infos = 0, Group = 2 },
                new { Level = 4, Raises = false, Errors = 1, Warnings = 1, Infos = 0, Group = 3 },
                new { Level = 5, Raises = false, Errors = 1, Warnings = 1, Infos = 1, Group = 3 },
                new { Level = 6, Raises = false, Errors = 0, Warnings = 0, Infos = 0, Group = 3 },
                new { Level = 7, Raises = false, Errors = 0, Warnings = 0, Infos = 0, Group = 3 },
                new { Level = -1, Raises = false, Errors = 0, Warnings = 0, Infos = 0, Group = 3 },
            };
            foreach (var c in cases)
            {
                m_Log.Clear();
                if (c.Raises)
                {
                    var raised = Assert.Throws<InvalidOperationException>(() => PluginLog.ReportError(c.Level, "store", 42));
                    Assert.AreEqual("Error store: 42", raised.Message);
                }
                else
                    PluginLog.ReportError(c.Level, "store", 42);
                PluginLog.ReportWarning(c.Level, "ads", "late");
                PluginLog.ReportInfo(c.Level, "video", 1);
                var expected = new List<string>();
                if (c.Errors > 0)
                    expected.Add("Error Error store: 42");
                if (c.Warnings > 0)
                    expected.Add("Warning Warning ads: late");
                if (c.Infos > 0)
                    expected.Add("Log video: 1");
                CollectionAssert.AreEqual(expected, m_Log, "level " + c.Level);
                Assert.AreEqual(c.Group, PluginLog.LevelGroup(c.Level), "group of " + c.Level);
            }
        }
    }
}
