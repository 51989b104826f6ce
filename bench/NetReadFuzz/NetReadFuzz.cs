using System;
using KorvaNet.Tests;

// The random-input harness of the networking library's readers (RandomInputReadTests runs a
// fixed number of cases in CI), run for longer:
//   mono build/Game/Net/NetReadFuzz.exe [seconds per reader, default 60] [seed] [reader...]
// Prints the cases each reader ran and their rate; exits 1 with the failing input on a fault.
static class NetReadFuzz
{
    static int Main(string[] args)
    {
        int seconds = args.Length > 0 ? int.Parse(args[0]) : 60;
        int seed = args.Length > 1 ? int.Parse(args[1]) : Environment.TickCount;
        var names = new System.Collections.Generic.List<string>();
        for (int i = 2; i < args.Length; i++)
            names.Add(args[i]);
        int status = 0;
        foreach (RandomInputHarness.InputReader reader in RandomInputHarness.Readers)
        {
            if (names.Count > 0 && !names.Contains(reader.Name))
                continue;
            DateTime start = DateTime.UtcNow;
            RandomInputHarness.Result result = RandomInputHarness.Run(reader, seed, 0, TimeSpan.FromSeconds(seconds), 10000);
            double elapsed = (DateTime.UtcNow - start).TotalSeconds;
            Console.WriteLine("{0}: {1} cases in {2:F1} s ({3:F0} cases/s), seed {4}", reader.Name, result.Cases, elapsed,
                              result.Cases / Math.Max(elapsed, 1e-6), seed);
            if (result.Failure != null)
            {
                Console.WriteLine("FAULT " + result.Failure);
                status = 1;
            }
        }
        return status;
    }
}
