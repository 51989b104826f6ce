using System;
using System.Collections.Generic;
using System.IO;
using System.IO.Compression;

// One throw's two sample streams (a ball rolling for 4 s, sampled every 0.2 s and every 0.1 s in
// the air, and ten pins for the 2 s after the hit) encoded as the play log stores them (the 16-bit
// stream in a one-entry ZIP archive, Base64) and as raw DeflateStream output of the same bytes in
// Base64, the least a compressed form costs.
public static class ThrowStreamLoops
{
    static List<BallSample> sBall;
    static List<PinSample> sPins;

    public static void Prepare()
    {
        sBall = new List<BallSample>();
        var random = new Random(117);
        for (int i = 0; i < 25; ++i)
        {
            var sample = new BallSample();
            sample.Time = i < 10 ? 0.2f * i : 2f + 0.1f * (i - 10);
            sample.Position = new[] { 0.02f * i, i >= 10 && i < 14 ? 0.3f : 0.11f, -0.8f * i };
            sample.Euler = new[] { (37f * i) % 360f, (float)random.NextDouble() * 5f, 0f };
            sBall.Add(sample);
        }
        sPins = new List<PinSample>();
        for (int i = 0; i < 11; ++i)
        {
            var sample = new PinSample();
            sample.Time = 3.5f + 0.2f * i;
            for (int pin = 0; pin < PinSample.PinSlots; ++pin)
            {
                bool hit = pin < 6 && i > 0;
                sample.X[pin] = 0.3f * (pin % 4) - 0.45f + (hit ? 0.05f * i : 0f);
                sample.Y[pin] = hit ? 0.05f : 0.2f;
                sample.Z[pin] = -18f - 0.26f * (pin / 4) - (hit ? 0.1f * i : 0f);
                sample.RX[pin] = hit ? Math.Min(90f, 20f * i) : 0f;
                sample.RY[pin] = hit ? (float)random.NextDouble() * 360f : 0f;
            }
            sPins.Add(sample);
        }
    }

    // The characters of the throw's two texts, `rounds` times over.
    public static int EncodeZip(int rounds)
    {
        int characters = 0;
        for (int round = 0; round < rounds; ++round)
        {
            characters += Convert.ToBase64String(PlayLogRecorder.Zip(PlayLogRecorder.WriteBallSamples(sBall))).Length;
            characters += Convert.ToBase64String(PlayLogRecorder.Zip(PlayLogRecorder.WritePinSamples(sPins))).Length;
        }
        return characters;
    }

    public static int EncodeDeflate(int rounds)
    {
        int characters = 0;
        for (int round = 0; round < rounds; ++round)
        {
            characters += Convert.ToBase64String(Deflate(PlayLogRecorder.WriteBallSamples(sBall))).Length;
            characters += Convert.ToBase64String(Deflate(PlayLogRecorder.WritePinSamples(sPins))).Length;
        }
        return characters;
    }

    static byte[] Deflate(byte[] bytes)
    {
        using (var output = new MemoryStream())
        {
            using (var deflate = new DeflateStream(output, CompressionMode.Compress, true))
                deflate.Write(bytes, 0, bytes.Length);
            return output.ToArray();
        }
    }

    // The raw streams' bytes, for the sizes the benchmark prints.
    public static int RawBytes()
    {
        return PlayLogRecorder.WriteBallSamples(sBall).Length + PlayLogRecorder.WritePinSamples(sPins).Length;
    }
}
