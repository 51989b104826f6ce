namespace KorvaEngine
{
    // Run by the engine once the module is loaded.
    internal static class ClassLibraryInitializer
    {
        static void Init()
        {
            KorvaLogWriter.Init();
            WarmUpNumberFormatting();
        }

        // The first number a script turns into text sets up the class library's culture and
        // number-format data and compiles its formatting code, about 3 ms on one frame (a
        // throw's report, a score's label); done once here, while the scripts load, it costs
        // that frame nothing. The texts themselves are dropped.
        static void WarmUpNumberFormatting()
        {
            float single = 8.5f;
            // Below a tenth, fixed-point formatting pads the fraction's leading zeros (a pin's
            // position in the count's report).
            float small = 0.0125f;
            double number = -0.25;
            int integer = 30;
            string text = "warm-up " + integer + " " + single + " " + number + " " + single.ToString("F4") +
                          " " + small.ToString("F4") +
                          " " + number.ToString(System.Globalization.CultureInfo.InvariantCulture);
            text = string.Format("{0} {1:F2} {2}", text.Length, single, integer);
        }
    }
}
