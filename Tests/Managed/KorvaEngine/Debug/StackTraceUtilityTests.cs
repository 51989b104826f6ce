using System;
using System.Reflection;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The texts the engine logs for exceptions and script log entries.
    [TestFixture]
    public class StackTraceUtilityTests
    {
        static object CallUtility(string name, params object[] arguments)
        {
            MethodInfo method = typeof(StackTraceUtility).GetMethod(name, BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public);
            try
            {
                return method.Invoke(null, arguments);
            }
            catch (TargetInvocationException exception)
            {
                throw exception.InnerException;
            }
        }

        static Exception Thrown(Func<Exception> make)
        {
            try
            {
                throw make();
            }
            catch (Exception exception)
            {
                return exception;
            }
        }

        [Test]
        public void NestedExceptionsGiveTheInnermostDescriptionAndEveryTraceInnermostFirst()
        {
            Exception innermost = Thrown(() => new InvalidOperationException("innermost"));
            Exception middle = Thrown(() => new ArgumentException("middle", innermost));
            Exception outer = Thrown(() => new KorvaException("  ", middle));
            object[] arguments = {outer, null, null};
            CallUtility("ExtractStringFromExceptionInternal", arguments);
            Assert.AreEqual("InvalidOperationException: innermost", arguments[1]);
            string trace = (string)arguments[2];
            int innermostTrace = trace.IndexOf(innermost.StackTrace, StringComparison.Ordinal);
            int middleHeader = trace.IndexOf("Rethrow as ArgumentException: middle\n", StringComparison.Ordinal);
            // A message that is blank after trimming leaves the type name alone.
            int outerHeader = trace.IndexOf("Rethrow as KorvaException\n", StringComparison.Ordinal);
            Assert.IsTrue(innermostTrace == 0 && middleHeader > innermostTrace && outerHeader > middleHeader, trace);
            // The calling thread's frames follow, formatted as the engine logs them.
            StringAssert.Contains("KorvaEngine.Tests.StackTraceUtilityTests:NestedExceptionsGiveTheInnermostDescriptionAndEveryTraceInnermostFirst()", trace);
        }

        [Test]
        public void ExtractionRefusesWhatIsNotAnException()
        {
            Assert.Throws<ArgumentException>(delegate { CallUtility("ExtractStringFromExceptionInternal", null, null, null); });
            Assert.Throws<ArgumentException>(delegate { CallUtility("ExtractStringFromExceptionInternal", "text", null, null); });
        }

        [Test]
        public void FramesNameTypeMethodAndParameterTypes()
        {
            string trace = FramesOf("word", 3);
            // The symbol file beside the test assembly gives the frame its location.
            string first = trace.Substring(0, trace.IndexOf('\n'));
            StringAssert.StartsWith("KorvaEngine.Tests.StackTraceUtilityTests:FramesOf(String,Int32) (at ", first);
            StringAssert.EndsWith("StackTraceUtilityTests.cs:" + FramesOfLine + ")", first);
        }

        const int FramesOfLine = 77;  // the line of the call in FramesOf

        static string FramesOf(string word, int number)
        {
            return StackTraceUtility.ExtractStackTrace();
        }

        [Test]
        public void PostprocessingRewritesRuntimeFrames()
        {
            Assert.AreEqual("", CallUtility("PostprocessStacktrace", null, true));
            string raw = "  at Game.Ball.Throw (System.Single force) [0x0001c] in C:\\game\\Ball.cs:12 \n" +
                         "  at Game.Lane.Update () [0x00002] in <0567974906eb455493545feb71d08ef6>:0 \n" +
                         "  at (wrapper runtime-invoke) object.runtime_invoke_void__this__ (object,intptr,intptr,intptr)\n";
            Assert.AreEqual("Game.Ball.Throw (System.Single force) (at C:/game/Ball.cs:12)\nGame.Lane.Update ()\n",
                            CallUtility("PostprocessStacktrace", raw, true));
        }

        [Test]
        public void ANullWarningRaisesButANullMessageIsLoggedAsText()
        {
            Assert.Throws<NullReferenceException>(delegate { KorvaEngine.Debug.LogWarning(null); });
            Assert.Throws<NullReferenceException>(delegate { KorvaEngine.Debug.LogError(null, null); });
            Assert.IsFalse(KorvaEngine.Debug.developerConsoleVisible);
        }

        [Test]
        public void TheEngineExceptionsCarryTheirResultCode()
        {
            Exception[] exceptions = {new KorvaException(), new ObjectMissingException(), new ComponentMissingException("m"),
                                      new ReferenceUnassignedException("m", null), new KorvaException("m", null)};
            foreach (Exception exception in exceptions)
                Assert.AreEqual(unchecked((int)0x80004003), exception.HResult, exception.GetType().Name);
        }
    }
}
