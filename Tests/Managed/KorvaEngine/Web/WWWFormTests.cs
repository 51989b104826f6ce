using System;
using System.Collections;
using System.Diagnostics;
using System.IO;
using System.Text;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Form bodies and escaping, with bodies read back by Python's own parsers.
    [TestFixture]
    public class WWWFormTests
    {
        // Prints one line per field: name, file name (or -), content type (or -), hex of the data.
        const string kParser = @"
import sys, urllib.parse, email.parser, email.policy
body = open(sys.argv[1], 'rb').read()
content_type = sys.argv[2]
if content_type.startswith('application/x-www-form-urlencoded'):
    for name, value in urllib.parse.parse_qsl(body.decode('ascii'), keep_blank_values=True, strict_parsing=True):
        print(name, '-', '-', value.encode('utf-8').hex(), sep='\t')
else:
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b'Content-Type: ' + content_type.encode() + b'\r\n\r\n' + body)
    assert message.is_multipart()
    for part in message.iter_parts():
        name = part.get_param('name', header='content-disposition')
        filename = part.get_filename() or '-'
        print(str(name), filename, part.get_content_type(), part.get_payload(decode=True).hex(), sep='\t')
";

        static string ParseWithPython(byte[] body, string contentType)
        {
            string bodyFile = Path.GetTempFileName();
            string scriptFile = Path.GetTempFileName();
            try
            {
                File.WriteAllBytes(bodyFile, body);
                File.WriteAllText(scriptFile, kParser);
                ProcessStartInfo start = new ProcessStartInfo("python3");
                start.Arguments = "\"" + scriptFile + "\" \"" + bodyFile + "\" \"" + contentType.Replace("\"", "\\\"") + "\"";
                start.UseShellExecute = false;
                start.RedirectStandardOutput = true;
                start.RedirectStandardError = true;
                start.StandardOutputEncoding = Encoding.UTF8;
                start.EnvironmentVariables["PYTHONIOENCODING"] = "utf-8";
                using (Process process = Process.Start(start))
                {
                    string output = process.StandardOutput.ReadToEnd();
                    string errors = process.StandardError.ReadToEnd();
                    process.WaitForExit();
                    Assert.AreEqual(0, process.ExitCode, errors);
                    return output.Replace("\r", "");
                }
            }
            finally
            {
                File.Delete(bodyFile);
                File.Delete(scriptFile);
            }
        }

        static string Hex(byte[] bytes)
        {
            StringBuilder text = new StringBuilder();
            foreach (byte b in bytes)
                text.Append(b.ToString("x2"));
            return text.ToString();
        }

        static string Hex(string text)
        {
            return Hex(Encoding.UTF8.GetBytes(text));
        }

        [Test]
        public void TextFieldsAreUrlEncodedPairs()
        {
            WWWForm form = new WWWForm();
            form.AddField("name", "Korva Lane & Co=1");
            form.AddField("score", 300);
            form.AddField("caf\u00e9", "\u00fcber/?#");
            form.AddField("empty", "");
            Assert.AreEqual("application/x-www-form-urlencoded", form.headers["Content-Type"]);
            string body = Encoding.ASCII.GetString(form.data);
            Assert.IsFalse(body.StartsWith("&") || body.EndsWith("&"));
            string expected = "name\t-\t-\t" + Hex("Korva Lane & Co=1") + "\n" +
                              "score\t-\t-\t" + Hex("300") + "\n" +
                              "caf\u00e9\t-\t-\t" + Hex("\u00fcber/?#") + "\n" +
                              "empty\t-\t-\t\n";
            Assert.AreEqual(expected, ParseWithPython(form.data, (string)form.headers["Content-Type"]));
        }

        [Test]
        public void BinaryDataMakesTheWholeBodyMultipart()
        {
            WWWForm form = new WWWForm();
            form.AddField("player", "Ada");
            byte[] png = { 137, 80, 78, 71, 13, 10, 26, 10, 0, 1, 2 };
            form.AddBinaryData("shot", png);
            byte[] signatureOnly = { 137, 80, 78, 71, 13, 10, 26, 10 };
            form.AddBinaryData("eight", signatureOnly);
            form.AddBinaryData("n\u00e4me", new byte[] { 255, 0 }, "f\u00efle.bin", "application/x-test");
            string contentType = (string)form.headers["Content-Type"];
            StringAssert.StartsWith("multipart/form-data; boundary=\"", contentType);
            string expected = "player\t-\ttext/plain\t" + Hex("Ada") + "\n" +
                              "shot\tshot.png\timage/png\t" + Hex(png) + "\n" +
                              // Exactly 8 bytes never count as a PNG.
                              "eight\teight.dat\tapplication/octet-stream\t" + Hex(signatureOnly) + "\n" +
                              "n\u00e4me\tf\u00efle.bin\tapplication/x-test\tff00\n";
            Assert.AreEqual(expected, ParseWithPython(form.data, contentType));
            // The non-ASCII names travel as RFC 2047 encoded words.
            StringAssert.Contains("name=\"=?utf-8?Q?n=C3=A4me?=\"", Encoding.ASCII.GetString(form.data));
        }

        [Test]
        public void BoundariesAreFortyLettersAndDigits()
        {
            string textOnly = (string)new WWWForm().headers["Content-Type"];
            WWWForm a = new WWWForm();
            WWWForm b = new WWWForm();
            a.AddBinaryData("x", new byte[] { 1 });
            b.AddBinaryData("x", new byte[] { 1 });
            string boundaryA = ((string)a.headers["Content-Type"]).Split('"')[1];
            string boundaryB = ((string)b.headers["Content-Type"]).Split('"')[1];
            Assert.AreEqual(40, boundaryA.Length);
            foreach (char c in boundaryA)
                Assert.IsTrue(char.IsLetterOrDigit(c) && c < 128, boundaryA);
            Assert.AreNotEqual(boundaryA, boundaryB);
            Assert.AreEqual("application/x-www-form-urlencoded", textOnly);
        }

        [Test]
        public void Escaping()
        {
            // text, URL form, quoted-printable form
            string[,] cases = {
                { "a b", "a+b", "a_b" },
                { "\u00c8", "%c3%88", "=C3=88" },
                { "x=y?", "x%3dy%3f", "x=3Dy=3F" },
                { "safe-._~", "safe-._~", "safe=2D=2E=5F=7E" },
            };
            for (int i = 0; i < cases.GetLength(0); i++)
            {
                string text = cases[i, 0];
                Assert.AreEqual(cases[i, 1], WWW.EscapeURL(text), text);
                Assert.AreEqual(cases[i, 2], WWWTranscoder.QPEncode(text), text);
                Assert.AreEqual(text, WWW.UnEscapeURL(cases[i, 1]), text);
                Assert.AreEqual(text, WWWTranscoder.QPDecode(cases[i, 2]), text);
            }
        }

        [Test]
        public void UnescapingEdgeCases()
        {
            Assert.AreEqual("ab%4", WWW.UnEscapeURL("ab%4"));
            Assert.AreEqual("a?b", WWW.UnEscapeURL("a%zzb"));
            Assert.AreEqual("a?b", WWW.UnEscapeURL("a%G1b"));
            string plain = "no escapes here";
            Assert.AreSame(plain, WWW.UnEscapeURL(plain));
            Assert.IsNull(WWW.EscapeURL(null));
            Assert.AreEqual("", WWW.EscapeURL(""));
            Assert.IsTrue(WWWTranscoder.SevenBitClean("plain text"));
            Assert.IsFalse(WWWTranscoder.SevenBitClean("tab\there"));
        }

        [Test]
        public void ANullFormOrHeaderValueIsAClearErrorOrLeftOut()
        {
            ArgumentNullException raised = Assert.Throws<ArgumentNullException>(
                delegate { new WWW("http://127.0.0.1:9/", (WWWForm)null); });
            Assert.AreEqual("form", raised.ParamName);

            System.Collections.Generic.List<string> log = new System.Collections.Generic.List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            try
            {
                Hashtable headers = new Hashtable();
                headers["X-Empty"] = null;
                headers["X-Kept"] = "yes";
                using (WWW www = new WWW("http://127.0.0.1:9/", new byte[] { 1 }, headers))
                    Assert.IsNotNull(www);
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            CollectionAssert.Contains(log, "WWW: the header 'X-Empty' has no value and is not sent");
        }

        [Test]
        public void ADisposedRequestRaises()
        {
            WWW www = new WWW("http://127.0.0.1:9/");
            www.Dispose();
            www.Dispose();
            NullReferenceException raised = Assert.Throws<NullReferenceException>(delegate { float p = www.progress; });
            Assert.AreEqual("WWW class has already been disposed.", raised.Message);
            Assert.Throws<NullReferenceException>(delegate { bool done = www.isDone; });
        }
    }
}
