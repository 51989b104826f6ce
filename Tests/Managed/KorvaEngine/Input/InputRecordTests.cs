using System.Runtime.InteropServices;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The input records copied out of the engine keep the engine's layouts, and the lazy sensor
    // objects are made once.
    [TestFixture]
    public class InputRecordTests
    {
        [Test]
        public void LayoutsMatchTheEngineRecords()
        {
            NativeLayout.AssertMatches(typeof(AccelerationEvent), "m_Acceleration", "m_TimeDelta");
            NativeLayout.AssertMatches(typeof(LocationInfo), "m_Timestamp", "m_Latitude", "m_Longitude", "m_Altitude",
                                       "m_HorizontalAccuracy", "m_VerticalAccuracy");
            NativeLayout.AssertMatches(typeof(iPhoneTouch), "m_PositionDelta", "m_Phase");
            NativeLayout.AssertMatches(typeof(iPhoneAccelerationEvent), "m_TimeDelta");
            Assert.AreEqual(16, Marshal.SizeOf(typeof(AccelerationEvent)));
            // The double first and the record padded to 8: 32 bytes here (28 on the 32-bit device).
            Assert.AreEqual(32, Marshal.SizeOf(typeof(LocationInfo)));
            Assert.AreEqual(0, (int)Marshal.OffsetOf(typeof(LocationInfo), "m_Timestamp"));
            Assert.AreEqual(8, (int)Marshal.OffsetOf(typeof(LocationInfo), "m_Latitude"));
        }

        [Test]
        public void SensorObjectsAreMadeOnce()
        {
            Assert.AreSame(Input.gyro, Input.gyro);
            Assert.AreSame(Input.location, Input.location);
            Assert.AreSame(Input.compass, Input.compass);
            Assert.AreEqual(0, Input.touches.Length);
            Assert.AreEqual(0, Input.accelerationEvents.Length);
            Assert.AreEqual(0, iPhoneInput.touches.Length);
        }
    }
}
