using System.Globalization;
using System.Linq;
using System.Net;
using System.Net.Sockets;
using System.Threading;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class ErrorInfoTests
    {
        CultureInfo m_SavedCulture;

        [SetUp]
        public void SaveCulture()
        {
            m_SavedCulture = Thread.CurrentThread.CurrentCulture;
        }

        [TearDown]
        public void RestoreCulture()
        {
            Thread.CurrentThread.CurrentCulture = m_SavedCulture;
        }

        [Test]
        public void ReportTextNamesBothTypesAndTheHost()
        {
            ErrorInfo info = ErrorInfo.Create(ErrorType.BadServerReply, HostID.Server, "");
            Assert.AreEqual(ErrorType.Ok, info.DetailType);
            Assert.AreEqual(HostID.Server, info.Remote);
            string text = info.ToString();
            StringAssert.Contains(ErrorInfo.TypeText(ErrorType.BadServerReply), text);
            StringAssert.Contains(ErrorInfo.TypeText(ErrorType.Ok), text);
            StringAssert.Contains("host 1", text);
        }

        [Test]
        public void ValuesOutsideTheTableShareTheFallback()
        {
            string fallback = ErrorInfo.TypeText(0);
            Assert.AreEqual(fallback, ErrorInfo.TypeText((ErrorType)47));
            Assert.AreEqual(fallback, ErrorInfo.TypeText((ErrorType)uint.MaxValue));
            for (uint value = 1; value <= 46; value++)
                Assert.AreNotEqual(fallback, ErrorInfo.TypeText((ErrorType)value), "value " + value);
        }

        [Test]
        public void LocaleChoosesTheTable()
        {
            var texts = new[] { "en-US", "ko-KR", "zh-CN" }.Select(name =>
            {
                Thread.CurrentThread.CurrentCulture = new CultureInfo(name);
                return ErrorInfo.TypeText(ErrorType.DecryptFailed);
            }).ToArray();
            Assert.AreEqual(3, texts.Distinct().Count());
            StringAssert.Contains("복호화", texts[1]);
            StringAssert.Contains("解密", texts[2]);
        }

        [Test]
        public void DerivedReportsAppendTheirData()
        {
            ErrorInfo withNull = ErrorInfo.Create(ErrorType.JoinRejected, HostID.Server, "no", null);
            Assert.IsInstanceOf<ErrorInfoWithData>(withNull);
            Assert.IsNull(((ErrorInfoWithData)withNull).Extra);
            Assert.AreEqual(ErrorInfo.Create(ErrorType.JoinRejected, HostID.Server, "no").ToString(), withNull.ToString());

            StringAssert.EndsWith("; reply", ErrorInfo.Create(ErrorType.JoinRejected, HostID.Server, "no", "reply").ToString());

            var failure = new ConnectFailureInfo();
            failure.RemoteEndPoint = new IPEndPoint(IPAddress.Loopback, 8080);
            failure.SocketError = SocketError.ConnectionRefused;
            StringAssert.Contains("127.0.0.1:8080", failure.ToString());
            StringAssert.Contains("10061", failure.ToString());
        }
    }
}
