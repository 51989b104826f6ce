using System.Collections.Generic;
using System.Text;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The language chosen for a system language, the font groups the languages apply from a font
    // table, and a name outside the list.
    [TestFixture]
    public class LanguageManagerTests : GameFixture
    {
        string m_Folder;
        readonly List<string> m_Log = new List<string>();

        protected override void BeforeEachTest()
        {
            m_Folder = TestPreferences.Use("korva-language-");
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
        }

        [TearDown]
        public void CloseLanguage()
        {
            Application.RegisterLogCallback(null);
            UILabel.languageScale = 1f;
            DestroyMade();
            TestPreferences.Release(m_Folder);
        }

        [TestCase(23, 9, 10)]
        [TestCase(22, 0, 0)]
        [TestCase(14, 1, 1)]
        [TestCase(21, 3, 4)]
        [TestCase(15, 8, 9)]
        [TestCase(-5, 0, 0)]
        public void TheSystemLanguageChoosesTheLanguageAndItsFontGroup(int system, int index, int group)
        {
            Assert.AreEqual(index, LanguageManager.IndexForSystemLanguage(system));
            Assert.AreEqual(group, LanguageManager.FontGroupOf(LanguageManager.LanguageNames[index]));
        }

        // Two kit fonts; group g gives horizontal spacing 10 g + 1 (and a fraction, truncated).
        static string FontTable()
        {
            var text = new StringBuilder();
            foreach (string target in new[] { "Title Font", "Body Font" })
            {
                text.Append("<Font><target>").Append(target).Append("</target>");
                for (int g = 0; g < 11; ++g)
                    text.Append("<hspace" + g + ">" + (10 * g + 1) + ".7</hspace" + g + "><vspace" + g + ">-" + g + "</vspace" + g + ">" +
                                (g >= 9 ? "<scale" + g + ">1.5</scale" + g + "><valueA" + g + ">3.9</valueA" + g + "><valueB" + g + ">-2</valueB" + g + ">" : ""));
                text.Append("<scale3>bad</scale3></Font>\n");
            }
            return text.ToString();
        }

        [Test]
        public void ALanguageAppliesItsGroupAndANameOutsideTheListOnlySwitchesTheTexts()
        {
            GameObject holder = Make("language");
            holder.SetActive(false);
            LanguageManager languages = holder.AddComponent<LanguageManager>();
            UIFont title = Make("Title Font").AddComponent<UIFont>();
            UIFont body = Make("Body Font").AddComponent<UIFont>();
            languages.fonts = new[] { title, body };
            languages.LoadFontTable(FontTable());
            Assert.AreEqual(2, languages.fontTable.Count);
            Assert.IsTrue(m_Log.Exists(line => line.Contains("scale3") && line.Contains("bad")), "a bad number is reported");
            languages.ApplyLanguage(LanguageManager.LanguageNames[3]);
            Assert.AreEqual(41, title.horizontalSpacing, "group 4 of index 3, truncated");
            Assert.AreEqual(-4, body.verticalSpacing);
            Assert.AreEqual(1f, UILabel.languageScale, "a group without a scale keeps labels at their size");
            languages.ApplyLanguage(LanguageManager.LanguageNames[9]);
            Assert.AreEqual(101, body.horizontalSpacing, "group 10");
            Assert.AreEqual(1.5f, UILabel.languageScale, "the label scale");
            Assert.AreEqual(3, body.labelOffsetX, "the first further value, truncated");
            Assert.AreEqual(-2, title.labelOffsetY, "the second");
            languages.ApplyLanguage("Klingon");
            Assert.AreEqual(101, body.horizontalSpacing, "no font changes");
            Assert.AreEqual(Localization.instance.currentLanguage ?? "Klingon", PlayerPrefs.GetString(LanguageManager.LanguageKey, "-"), "saved as the kit reports it");
        }

        [Test]
        public void AppliedLanguageMovesTheLabelsByTheirFontsOffsets()
        {
            GameObject holder = Make("language");
            holder.SetActive(false);
            LanguageManager languages = holder.AddComponent<LanguageManager>();
            UIFont body = Make("Body Font").AddComponent<UIFont>();
            languages.fonts = new[] { Make("Title Font").AddComponent<UIFont>(), body };
            languages.LoadFontTable(FontTable());
            GameObject root = Make("root");
            root.AddComponent<UIRoot>();
            GameObject labelObject = Make("label");
            labelObject.transform.parent = root.transform;
            labelObject.transform.localPosition = new Vector3(5f, 7f, 0f);
            UILabel label = labelObject.AddComponent<UILabel>();
            label.font = body;
            m_Log.Clear();
            languages.ApplyLanguage(LanguageManager.LanguageNames[9]);
            Assert.AreEqual(new Vector3(8f, 5f, 0f), labelObject.transform.localPosition, "group 10's offsets, 3 and -2");
            Assert.IsFalse(m_Log.Exists(line => line.Contains("OnLanguageChanged")), string.Join("\n", m_Log.ToArray()));
        }
    }
}
