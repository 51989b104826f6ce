using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // A local peer of tools/ (a Python program on 127.0.0.1 that prints "PORT <n>" first),
    // started for a test and stopped after it; its folder of logs goes with it.
    sealed class LocalPeer : IDisposable
    {
        readonly Process m_Process;

        public int Port { get; private set; }
        public string Folder { get; private set; }

        // tool: the path under tools/ (KORVA_TOOLS names that folder); "{folder}" in the
        // arguments stands for the peer's own scratch folder.
        public LocalPeer(string tool, string arguments)
        {
            string tools = Environment.GetEnvironmentVariable("KORVA_TOOLS");
            Assert.IsNotNull(tools, "KORVA_TOOLS names the tools folder");
            Folder = Path.Combine(Path.GetTempPath(), "korva-peer-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(Folder);
            var start = new ProcessStartInfo("/usr/bin/python3",
                "\"" + Path.Combine(tools, tool) + "\" " + arguments.Replace("{folder}", Folder));
            start.UseShellExecute = false;
            start.RedirectStandardOutput = true;
            start.RedirectStandardError = false;
            m_Process = Process.Start(start);
            string first = m_Process.StandardOutput.ReadLine();
            Assert.IsNotNull(first, tool + " ended before listening");
            StringAssert.StartsWith("PORT ", first);
            Port = int.Parse(first.Substring(5));
        }

        public string Url(string path)
        {
            return "http://127.0.0.1:" + Port + path;
        }

        public string PathOf(string name)
        {
            return Path.Combine(Folder, name);
        }

        // The lines of one of the peer's logs in its folder (none before the first line).
        public List<string> Lines(string name)
        {
            string path = PathOf(name);
            var lines = new List<string>();
            if (!File.Exists(path))
                return lines;
            using (var stream = new FileStream(path, FileMode.Open, FileAccess.Read, FileShare.ReadWrite))
            using (var reader = new StreamReader(stream))
            {
                string line;
                while ((line = reader.ReadLine()) != null)
                    lines.Add(line);
            }
            return lines;
        }

        public void Dispose()
        {
            try
            {
                if (!m_Process.HasExited)
                    m_Process.Kill();
                m_Process.WaitForExit();
            }
            finally
            {
                m_Process.Dispose();
                Directory.Delete(Folder, true);
            }
        }
    }
}
