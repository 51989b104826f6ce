using System.Diagnostics;
using System.IO;
using System.Threading;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // Runs the openssl command line tool as the reference implementation.
    static class OpenSslTool
    {
        public static byte[] Run(string arguments, byte[] input = null)
        {
            var start = new ProcessStartInfo("openssl", arguments);
            start.UseShellExecute = false;
            start.RedirectStandardInput = true;
            start.RedirectStandardOutput = true;
            start.RedirectStandardError = true;
            using (Process process = Process.Start(start))
            {
                var writer = new Thread(() =>
                {
                    if (input != null)
                        process.StandardInput.BaseStream.Write(input, 0, input.Length);
                    process.StandardInput.Close();
                });
                writer.Start();
                string errors = "";
                var errorReader = new Thread(() => errors = process.StandardError.ReadToEnd());
                errorReader.Start();
                var output = new MemoryStream();
                process.StandardOutput.BaseStream.CopyTo(output);
                writer.Join();
                errorReader.Join();
                process.WaitForExit();
                Assert.AreEqual(0, process.ExitCode, "openssl " + arguments + ": " + errors);
                return output.ToArray();
            }
        }

        // AES in ECB without padding, as the library lays out its blocks.
        public static byte[] AesEcb(bool encrypt, byte[] key, byte[] data)
        {
            return Run(string.Format("enc -{0} -aes-{1}-ecb -nopad -K {2}", encrypt ? "e" : "d", key.Length * 8,
                                     Hex.Text(key).Replace(" ", "")), data);
        }
    }
}
