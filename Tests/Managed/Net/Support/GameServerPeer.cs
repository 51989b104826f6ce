using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Text;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // The local game server of tools/GameServer, started for a test and stopped after it. Its
    // commands are answered one line each.
    class GameServerPeer : IDisposable
    {
        readonly Process m_Process;
        readonly object m_Lock = new object();

        public int Port { get; private set; }

        public GameServerPeer(string arguments = "")
        {
            string script = Environment.GetEnvironmentVariable("KORVA_GAME_SERVER");
            Assert.IsNotNull(script, "KORVA_GAME_SERVER names tools/GameServer/game_server.py");
            var start = new ProcessStartInfo("python3", "\"" + script + "\" " + arguments);
            start.UseShellExecute = false;
            start.RedirectStandardInput = true;
            start.RedirectStandardOutput = true;
            start.RedirectStandardError = false;
            m_Process = Process.Start(start);
            string first = m_Process.StandardOutput.ReadLine();
            Assert.IsNotNull(first, "the game server ended before listening");
            StringAssert.StartsWith("PORT ", first);
            Port = int.Parse(first.Substring(5));
        }

        public string Command(string line)
        {
            lock (m_Lock)
            {
                m_Process.StandardInput.WriteLine(line);
                m_Process.StandardInput.Flush();
                string answer = m_Process.StandardOutput.ReadLine();
                Assert.IsNotNull(answer, "the game server ended at: " + line);
                StringAssert.StartsWith("OK", answer, line);
                return answer.Length > 3 ? answer.Substring(3) : "";
            }
        }

        public byte[] Bytes(string line)
        {
            return Hex.Bytes(Command(line));
        }

        public class CallRecord
        {
            public HostID Host;
            public string Session;      // the keeper session the call counted for, or empty
            public int Value;           // the call's first int32
        }

        // The application calls the server received, in arrival order.
        public List<CallRecord> Calls()
        {
            var records = new List<CallRecord>();
            string json = Command("calls").Trim('[', ']');
            foreach (string record in json.Split(new[] { "], [" }, StringSplitOptions.RemoveEmptyEntries))
            {
                string[] fields = record.Trim('[', ']').Split(',');
                if (fields[3].Trim() == "null")
                    continue;
                records.Add(new CallRecord
                {
                    Host = (HostID)int.Parse(fields[0]), Session = fields[1].Trim().Trim('"'), Value = int.Parse(fields[3]),
                });
            }
            return records;
        }

        public void Dispose()
        {
            try
            {
                m_Process.StandardInput.WriteLine("quit");
                m_Process.StandardInput.Close();
                if (!m_Process.WaitForExit(5000))
                    m_Process.Kill();
            }
            catch (Exception)
            {
                if (!m_Process.HasExited)
                    m_Process.Kill();
            }
            m_Process.Dispose();
        }

        // A fresh 1024-bit RSA key made by openssl, as a PEM file; the caller deletes it.
        public static string MakeKeyFile()
        {
            string path = Path.GetTempFileName();
            File.WriteAllBytes(path, OpenSslTool.Run("genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024"));
            return path;
        }

        // Runs python3 with the script and input, and returns its standard output.
        public static string Python(string script, string input)
        {
            string path = Path.GetTempFileName();
            try
            {
                File.WriteAllText(path, script);
                var start = new ProcessStartInfo("python3", "\"" + path + "\"");
                start.UseShellExecute = false;
                start.RedirectStandardInput = true;
                start.RedirectStandardOutput = true;
                using (Process process = Process.Start(start))
                {
                    process.StandardInput.Write(input);
                    process.StandardInput.Close();
                    string output = process.StandardOutput.ReadToEnd();
                    process.WaitForExit();
                    Assert.AreEqual(0, process.ExitCode, "python3 " + script);
                    return output.Trim();
                }
            }
            finally
            {
                File.Delete(path);
            }
        }
    }
}
