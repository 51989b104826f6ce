using System;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Device and graphics facts as scripts read them, against the host's own answers; the
    // profiler that this build does not have.
    [TestFixture]
    public class SystemInfoTests
    {
        static string ReadFirstLine(string path)
        {
            using (StreamReader reader = new StreamReader(path))
                return reader.ReadLine() ?? "";
        }

        // The lower-case MD5 of the first non-loopback interface's address in upper-case hex (in
        // interface-index order), as the base library computes it; without one, the machine
        // identity as a UUID.
        static string ExpectedIdentifier()
        {
            string[] interfaces = Directory.Exists("/sys/class/net") ? Directory.GetDirectories("/sys/class/net") : new string[0];
            string text = null;
            int firstIndex = int.MaxValue;
            foreach (string folder in interfaces)
            {
                if (!File.Exists(Path.Combine(folder, "address")) || ReadFirstLine(Path.Combine(folder, "type")).Trim() == "772")
                    continue;
                string address = ReadFirstLine(Path.Combine(folder, "address")).Trim();
                int index = int.Parse(ReadFirstLine(Path.Combine(folder, "ifindex")).Trim());
                if (address.Length == 17 && address != "00:00:00:00:00:00" && index < firstIndex)
                {
                    text = address.ToUpperInvariant();
                    firstIndex = index;
                }
            }
            // From system 7.0 on (the host kernel's release here) the vendor identifier stands in.
            int major = int.Parse(ReadFirstLine("/proc/sys/kernel/osrelease").Split('.')[0]);
            if (text == null || major >= 7)
            {
                string machine = ReadFirstLine("/etc/machine-id").ToUpperInvariant();
                return machine.Substring(0, 8) + "-" + machine.Substring(8, 4) + "-" + machine.Substring(12, 4) + "-" +
                       machine.Substring(16, 4) + "-" + machine.Substring(20);
            }
            byte[] digest = MD5.Create().ComputeHash(Encoding.ASCII.GetBytes(text));
            StringBuilder hex = new StringBuilder();
            foreach (byte b in digest)
                hex.Append(b.ToString("x2"));
            return hex.ToString();
        }

        [Test]
        public void DeviceFactsComeFromTheHost()
        {
            // The machine's online processors, as the kernel lists them: not the runtime's count,
            // which is the process's affinity and smaller under taskset.
            int listed = 0;
            foreach (string line in File.ReadAllLines("/proc/cpuinfo"))
            {
                if (line.StartsWith("processor"))
                    listed++;
            }
            Assert.AreEqual(listed, SystemInfo.processorCount);
            string[] words = SystemInfo.operatingSystem.Split(' ');
            Assert.AreEqual("Linux", words[0]);
            Assert.IsTrue(words.Length >= 2 && words[1].Length > 0, SystemInfo.operatingSystem);
            Assert.IsTrue(SystemInfo.processorType.Length > 0 && SystemInfo.processorType != "UNKNOWN", SystemInfo.processorType);

            long meminfoKilobytes = 0;
            foreach (string line in File.ReadAllLines("/proc/meminfo"))
            {
                if (line.StartsWith("MemTotal:"))
                    meminfoKilobytes = long.Parse(line.Substring(9).Trim().Split(' ')[0]);
            }
            // The page count times the page size, against the kernel's own total, within 1%.
            Assert.AreEqual(meminfoKilobytes / 1024.0, SystemInfo.systemMemorySize, meminfoKilobytes / 1024.0 * 0.01);
            Assert.AreEqual(Environment.MachineName, SystemInfo.deviceName);

            string identifier = SystemInfo.deviceUniqueIdentifier;
            Assert.AreEqual(ExpectedIdentifier(), identifier);
            Assert.AreEqual(identifier, SystemInfo.deviceUniqueIdentifier);
        }

        [Test]
        public void FixedFactsHoldOnEveryDevice()
        {
            Assert.AreEqual(-1, SystemInfo.graphicsPixelFillrate);
            Assert.AreEqual(1, SystemInfo.deviceType);
            Assert.IsTrue(SystemInfo.supportsAccelerometer);
            Assert.IsTrue(SystemInfo.supportsLocationService);
            Assert.IsFalse(SystemInfo.supportsGyroscope);
            Assert.AreEqual(SystemInfo.deviceModel.StartsWith("iPhone"), SystemInfo.supportsVibration);
            Assert.IsFalse(SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)(-1)));
            Assert.IsFalse(SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)1000));
            // The graphics tests' device: its capabilities as GL itself reports them.
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            const int kMaxTextureSize = 0x0D33;
            Assert.AreEqual(GraphicsHost.GetInteger(kMaxTextureSize), SystemInfo.maxTextureSize);
            Assert.IsFalse(SystemInfo.supports3DTextures);
        }

        [Test]
        public void TheProfilerStaysOffAndSaysSo()
        {
            Assert.IsFalse(Profiler.supported);
            Assert.IsNull(Profiler.logFile);
            Profiler.enabled = true;
            Assert.IsFalse(Profiler.enabled);
            Profiler.BeginSample("frame");
            Profiler.EndSample();
            Assert.AreEqual(0u, Profiler.usedHeapSize);
            Assert.IsTrue(Profiler.GetTotalReservedMemory() >= Profiler.GetTotalAllocatedMemory());
            Assert.AreEqual(Profiler.GetTotalReservedMemory() - Profiler.GetTotalAllocatedMemory(), Profiler.GetTotalUnusedReservedMemory(),
                            65536u);
            KorvaException raised = Assert.Throws<KorvaException>(delegate { KorvaEngineInternal.Reproduction.CaptureScreenshot(); });
            Assert.AreEqual("This method only works with internal development builds.", raised.Message);
        }
    }
}
