using System;
using System.IO;
using System.Text;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Crash reports read back from files written here, byte by byte, in the reporter's format.
    // The list is read once per run, so one test walks the whole life of the reports.
    [TestFixture]
    public class CrashReportTests
    {
        string m_Folder;

        static void WriteText(BinaryWriter writer, string text)
        {
            byte[] bytes = Encoding.UTF8.GetBytes(text);
            writer.Write((uint)bytes.Length);
            writer.Write(bytes);
        }

        void WriteReport(string name, long seconds, string reason, params string[] frames)
        {
            using (BinaryWriter writer = new BinaryWriter(File.Create(Path.Combine(m_Folder, name))))
            {
                writer.Write(Encoding.ASCII.GetBytes("KCRR"));
                writer.Write(1u);
                writer.Write(seconds);
                WriteText(writer, reason);
                writer.Write((uint)frames.Length);
                foreach (string frame in frames)
                    WriteText(writer, frame);
            }
        }

        [TestFixtureSetUp]
        public void WriteReports()
        {
            m_Folder = Path.Combine(Path.GetTempPath(), "korva-crashes-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(m_Folder);
            WriteReport("late", 30, "SIGSEGV", "PlayerLoop", "main");
            WriteReport("early", 10, "SIGABRT");
            WriteReport("middle", 20, "SIGBUS", "Lane.Update");
            // A frame count far beyond the bytes that follow.
            using (BinaryWriter writer = new BinaryWriter(File.Create(Path.Combine(m_Folder, "damaged"))))
            {
                writer.Write(Encoding.ASCII.GetBytes("KCRR"));
                writer.Write(1u);
                writer.Write(40L);
                WriteText(writer, "SIGILL");
                writer.Write(4000u);
                writer.Write(0xFFFFFFF0u);
            }
            File.WriteAllBytes(Path.Combine(m_Folder, "truncated"), new byte[] {0x4B, 0x43, 0x52, 0x52, 1, 0});
            CrashReportFolder.Use(m_Folder);
        }

        [TestFixtureTearDown]
        public void RemoveTheFolder()
        {
            CrashReportFolder.Use("");
            Directory.Delete(m_Folder, true);
        }

        [Test]
        public void ReportsComeOldestFirstAndRemovingThemDeletesTheFiles()
        {
            CrashReport[] reports = CrashReport.reports;
            Assert.AreEqual(5, reports.Length);
            DateTime epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
            // The two that cannot be read come first, at the epoch and without text.
            Assert.AreEqual(epoch, reports[0].time);
            Assert.IsNull(reports[0].text);
            Assert.AreEqual(epoch, reports[1].time);
            Assert.IsNull(reports[1].text);
            Assert.AreEqual(epoch.AddSeconds(10), reports[2].time);
            Assert.AreEqual("SIGABRT\n", reports[2].text);
            Assert.AreEqual(epoch.AddSeconds(20), reports[3].time);
            Assert.AreEqual("SIGBUS\n  Lane.Update\n", reports[3].text);
            Assert.AreEqual(epoch.AddSeconds(30), reports[4].time);
            Assert.AreSame(reports[4], CrashReport.lastReport);
            Assert.AreEqual("SIGSEGV\n  PlayerLoop\n  main\n", CrashReport.lastReport.text);

            // A report whose file is already gone stays listed.
            File.Delete(Path.Combine(m_Folder, "early"));
            reports[2].Remove();
            Assert.AreEqual(5, CrashReport.reports.Length);

            CrashReport.RemoveAll();
            Assert.AreEqual(1, CrashReport.reports.Length, "only the report without a file is left");
            Assert.AreEqual(0, Directory.GetFiles(m_Folder).Length);
        }
    }
}
