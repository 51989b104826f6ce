using System.Collections.Generic;
using System.IO;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Table files a test writes into the temporary cache as the server publishes them: the tag
    // text XORed with the setup's table key, by Python. Removed again by Remove.
    sealed class TableFiles
    {
        readonly List<string> m_Written = new List<string>();

        public static string Rows(params string[] rows)
        {
            var text = new StringBuilder("<Table>\n");
            foreach (string row in rows)
                text.Append("<Row>").Append(row).Append("</Row>\n");
            return text.Append("</Table>\n").ToString();
        }

        public void Write(string fileName, string text)
        {
            string path = Path.Combine(Application.temporaryCachePath, fileName);
            m_Written.Add(path);
            PythonOracle.Run(
                "import sys\n" +
                "data = bytearray(sys.stdin.buffer.read())\n" +
                "key = bytes.fromhex('" + SetupFile.Hex(Encoding.UTF8.GetBytes(SetupFile.TableKey)) + "')\n" +
                "for i in range(len(data)): data[i] ^= key[i % len(key)]\n" +
                "open(bytes.fromhex('" + SetupFile.Hex(Encoding.UTF8.GetBytes(path)) + "').decode('utf-8'), 'wb').write(bytes(data))\n",
                Encoding.UTF8.GetBytes(text));
            Assert.IsTrue(File.Exists(path), "the oracle wrote " + path);
        }

        public void Remove()
        {
            foreach (string path in m_Written)
                File.Delete(path);
            m_Written.Clear();
        }
    }
}
