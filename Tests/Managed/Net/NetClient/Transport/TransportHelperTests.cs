using System.Net;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class TransportHelperTests
    {
        static IPEndPoint At(string address, int port)
        {
            return new IPEndPoint(IPAddress.Parse(address), port);
        }

        [Test]
        public void AddressTests()
        {
            var unicast = new[] {
                new { EndPoint = At("10.0.0.1", 0), Expected = false },
                new { EndPoint = At("0.0.0.0", 80), Expected = false },
                new { EndPoint = At("255.255.255.255", 80), Expected = false },
                new { EndPoint = At("10.0.0.1", 65535), Expected = false },
                new { EndPoint = At("10.0.0.1", 80), Expected = true },
            };
            foreach (var c in unicast)
                Assert.AreEqual(c.Expected, AddressUtil.IsUnicast(c.EndPoint), c.EndPoint.ToString());
            Assert.IsFalse(AddressUtil.IsUnicast(AddressUtil.Unassigned));

            Assert.IsTrue(AddressUtil.SameSubnet24(At("192.168.1.10", 1), At("192.168.1.200", 2)));
            Assert.IsFalse(AddressUtil.SameSubnet24(At("192.168.1.10", 1), At("192.168.2.10", 1)));
            Assert.IsTrue(AddressUtil.SameAddress(At("10.1.2.3", 1), At("10.1.2.3", 2)));
            Assert.IsFalse(AddressUtil.SameAddress(At("10.1.2.3", 1), At("10.1.2.4", 1)));
        }

        [Test]
        public void SendQueueWatchWarnsAfterThirtySecondsOverTheLimit()
        {
            // (check time, queued bytes, warning due): checks a little over 10 s apart.
            long[][] cases =
            {
                new long[] { 5000, 20000000, 0 },        // not yet a check
                new long[] { 10001, 10485760, 0 },       // exactly the limit is not over it
                new long[] { 20002, 10485761, 0 },       // over: the time is noted
                new long[] { 30003, 10485761, 0 },
                new long[] { 40004, 10485761, 0 },
                new long[] { 50005, 10485761, 1 },       // the first check more than 30 s after the note
                new long[] { 60006, 10485761, 0 },
                new long[] { 70007, 10485761, 0 },
                new long[] { 80008, 10485761, 1 },       // again more than 30 s after the warning
                new long[] { 90009, 100, 0 },            // back under: the count restarts
                new long[] { 100010, 10485761, 0 },
                new long[] { 110011, 10485761, 0 },
            };
            var watch = new SendQueueWatch();
            foreach (long[] c in cases)
                Assert.AreEqual(c[2] == 1, watch.Check(c[0], c[1]), "check at " + c[0]);
        }

        [Test]
        public void RateMeterSamplesAtMostEvery200Ms()
        {
            var meter = new RateMeter();
            meter.Sample(1000);
            meter.Add(1000, 1100);
            meter.Sample(1150);
            Assert.AreEqual(0, meter.Value, "150 ms after the first sample");
            meter.Sample(1250);
            Assert.AreEqual(2, meter.Value, "1,000 bytes over 250 ms: rate 4, weighted 70 %");
        }

        [Test]
        public void RateWindowForgetsAfterThreeSeconds()
        {
            var window = new RateWindow();
            window.Set(50, 10000);
            window.Expire(13000);
            Assert.AreEqual(50, window.Value);
            window.Expire(13001);
            Assert.AreEqual(0, window.Value);
        }

        [Test]
        public void IntervalTimerFiresOnceAfterAGap()
        {
            var timer = new IntervalTimer();
            timer.SetInterval(1000);
            timer.Start(0);
            Assert.IsFalse(timer.IsDue(299));
            Assert.IsTrue(timer.IsDue(300));
            Assert.IsFalse(timer.IsDue(1299));
            Assert.IsTrue(timer.IsDue(3500));
            Assert.IsFalse(timer.IsDue(3501));
            Assert.IsFalse(timer.IsDue(4499));
            Assert.IsTrue(timer.IsDue(4500));

            Assert.Throws<NetException>(() => timer.SetInterval(0));
            Assert.AreEqual(1000, timer.Interval);

            var unstarted = new IntervalTimer();
            unstarted.SetInterval(100);
            Assert.IsFalse(unstarted.IsDue(50), "the first check only starts it");
            Assert.IsTrue(unstarted.IsDue(80));
        }

        [Test]
        public void TickCounterStartsANewTickOnlyForALaterTime()
        {
            var counter = new TickByteCounter();
            counter.NewTick(100);
            counter.Add(40, 100);
            counter.NewTick(100);
            Assert.AreEqual(40, counter.Count);
            counter.NewTick(101);
            Assert.AreEqual(0, counter.Count);
            Assert.IsFalse(counter.IsThrottled(500, 1), "the throttle is off by default");
        }

        [Test]
        public void HostIdsOrderAscending()
        {
            var comparer = new HostIdComparer();
            Assert.AreEqual(1, comparer.Compare((HostID)5, (HostID)3));
            Assert.AreEqual(0, comparer.Compare((HostID)5, (HostID)5));
            Assert.AreEqual(-1, comparer.Compare((HostID)(-5), (HostID)3));
        }
    }
}
