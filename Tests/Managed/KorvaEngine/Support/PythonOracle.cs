using System;
using System.Diagnostics;

namespace KorvaEngine.Tests
{
    // Runs a Python script on the system interpreter (with Pillow and numpy), feeding it bytes on
    // standard input and returning what it printed.
    static class PythonOracle
    {
        public static string Run(string script, byte[] input)
        {
            return Run(script, input, "");
        }

        // The arguments follow the script (sys.argv[1:]), separated by blanks.
        public static string RunWithArguments(string script, string arguments)
        {
            return Run(script, null, arguments);
        }

        // A script file with its arguments.
        public static string RunFile(string path, string arguments)
        {
            return RunProgram("\"" + path + "\" " + arguments, null);
        }

        // A script file with its arguments and its standard input.
        public static string RunFile(string path, string arguments, byte[] input)
        {
            return RunProgram("\"" + path + "\" " + arguments, input);
        }

        static string Run(string script, byte[] input, string arguments)
        {
            return RunProgram("-c \"" + script.Replace("\"", "\\\"") + "\" " + arguments, input);
        }

        static string RunProgram(string programArguments, byte[] input)
        {
            var start = new ProcessStartInfo("/usr/bin/python3", programArguments);
            start.UseShellExecute = false;
            start.RedirectStandardInput = true;
            start.RedirectStandardOutput = true;
            start.RedirectStandardError = true;
            using (Process process = Process.Start(start))
            {
                if (input != null)
                    process.StandardInput.BaseStream.Write(input, 0, input.Length);
                process.StandardInput.Close();
                string output = process.StandardOutput.ReadToEnd();
                string errors = process.StandardError.ReadToEnd();
                process.WaitForExit();
                if (process.ExitCode != 0)
                    throw new Exception("python failed: " + errors);
                return output.Trim();
            }
        }

        // Bytes the script wrote as hexadecimal on one line.
        public static byte[] RunForBytes(string script, byte[] input)
        {
            string hex = Run(script, input);
            var bytes = new byte[hex.Length / 2];
            for (int i = 0; i < bytes.Length; ++i)
                bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
            return bytes;
        }
    }
}
