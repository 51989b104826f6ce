using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    [TestFixture]
    public class UserAuthorizationDialogTests
    {
        [Test]
        public void EachModeHasItsMessageAndAnyOtherTheFourth()
        {
            MethodInfo message = typeof(UserAuthorizationDialog).GetMethod("Message", BindingFlags.Static | BindingFlags.NonPublic);
            Assert.IsNotNull(message);
            string both = (string)message.Invoke(null, new object[] { 3 });
            string camera = (string)message.Invoke(null, new object[] { 1 });
            string microphone = (string)message.Invoke(null, new object[] { 2 });
            string none = (string)message.Invoke(null, new object[] { 0 });
            StringAssert.Contains("camera and the microphone", both);
            StringAssert.Contains("camera", camera);
            StringAssert.Contains("microphone", microphone);
            Assert.AreNotEqual(microphone, camera);
            Assert.AreEqual(none, message.Invoke(null, new object[] { 7 }));
            Assert.AreNotEqual(none, both);
            Assert.AreNotEqual(none, microphone);
        }
    }
}
