using System.Diagnostics;
using System.IO;
using System.Text;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The host's caches and documents folders belong to its run: a run that shared them with
    // another (two at once, or one after another) would find the other's files there. Each run
    // claims both folders with its process id and checks the claim is its own; the claim stays, so
    // check_parallel_runs.py shows a second run over the same folders failing.
    [TestFixture]
    public class RunFoldersTests
    {
        const string ClaimName = "korva-test-run-owner";

        [Test]
        public void TheCachesAndDocumentsFoldersAreTheRunsOwn()
        {
            string me = Process.GetCurrentProcess().Id.ToString();
            foreach (string folder in new[] { Application.temporaryCachePath, Application.persistentDataPath })
            {
                Assert.IsTrue(Directory.Exists(folder), folder);
                string claim = Path.Combine(folder, ClaimName);
                try
                {
                    using (var file = new FileStream(claim, FileMode.CreateNew))
                    {
                        byte[] bytes = Encoding.ASCII.GetBytes(me);
                        file.Write(bytes, 0, bytes.Length);
                    }
                }
                catch (IOException)
                {
                    // Claimed already: by this run (a test before) or by another.
                }
                Assert.AreEqual(me, File.ReadAllText(claim), "another run's claim in " + folder);
            }
        }
    }
}
