using System;
using KorvaEngine;

// The easing curves over (t, b, c, d): elapsed time, start value, change, duration (d > 0).
// Every curve computes in double on its single operands: Mono would otherwise keep the
// intermediates in single precision and the curves would drift from their equations.
public class EasingFunctions : MonoBehaviour
{
    const double HalfPi = 1.5707964f;
    const double Pi = 3.1415927f;
    const double TwoPi = 6.2831855f;
    const double BackOvershoot = 1.70158f;
    const double BackInOutOvershoot = 2.5949094f;
    const double ElasticPeriod = 0.3f;
    const double ElasticInOutPeriod = 0.45000002f;

    void Awake()
    {
        DontDestroyOnLoad(this);
    }

    public static float Evaluate(float t, float b, float c, float d, EasingType type)
    {
        Func<float, float, float, float, float> curve = CurveFor(type);
        return curve == null ? 0f : curve(t, b, c, d);
    }

    public static Vector3 Evaluate(float t, Vector3 b, Vector3 c, float d, EasingType type)
    {
        Func<float, float, float, float, float> curve = CurveFor(type);
        if (curve == null)
            return new Vector3(0f, 0f, 0f);
        return new Vector3(curve(t, b.x, c.x, d), curve(t, b.y, c.y, d), curve(t, b.z, c.z, d));
    }

    static Func<float, float, float, float, float> CurveFor(EasingType type)
    {
        switch (type)
        {
            case EasingType.Linear: return Linear;
            case EasingType.QuadIn: return QuadIn;
            case EasingType.QuadOut: return QuadOut;
            case EasingType.QuadInOut: return QuadInOut;
            case EasingType.QuadOutIn: return QuadOutIn;
            case EasingType.CubicIn: return CubicIn;
            case EasingType.CubicOut: return CubicOut;
            case EasingType.CubicInOut: return CubicInOut;
            case EasingType.CubicOutIn: return CubicOutIn;
            case EasingType.QuartIn: return QuartIn;
            case EasingType.QuartOut: return QuartOut;
            case EasingType.QuartInOut: return QuartInOut;
            case EasingType.QuartOutIn: return QuartOutIn;
            case EasingType.QuintIn: return QuintIn;
            case EasingType.QuintOut: return QuintOut;
            case EasingType.QuintInOut: return QuintInOut;
            case EasingType.QuintOutIn: return QuintOutIn;
            case EasingType.SineIn: return SineIn;
            case EasingType.SineOut: return SineOut;
            case EasingType.SineInOut: return SineInOut;
            case EasingType.SineOutIn: return SineOutIn;
            case EasingType.ExpoIn: return ExpoIn;
            case EasingType.ExpoOut: return ExpoOut;
            case EasingType.ExpoInOut: return ExpoInOut;
            case EasingType.ExpoOutIn: return ExpoOutIn;
            case EasingType.CircIn: return CircIn;
            case EasingType.CircOut: return CircOut;
            case EasingType.CircInOut: return CircInOut;
            case EasingType.CircOutIn: return CircOutIn;
            case EasingType.ElasticIn: return ElasticIn;
            case EasingType.ElasticOut: return ElasticOut;
            case EasingType.ElasticInOut: return ElasticInOut;
            case EasingType.ElasticOutIn: return ElasticOutIn;
            case EasingType.BackIn: return BackIn;
            case EasingType.BackOut: return BackOut;
            case EasingType.BackInOut: return BackInOut;
            case EasingType.BackOutIn: return BackOutIn;
            case EasingType.BounceIn: return BounceIn;
            case EasingType.BounceOut: return BounceOut;
            case EasingType.BounceInOut: return BounceInOut;
            case EasingType.BounceOutIn: return BounceOutIn;
            default: return null;
        }
    }

    // 2^x through the engine's single-precision power, as the curves were tuned with it.
    static double Pow2(double x)
    {
        return Mathf.Pow(2f, (float)x);
    }

    // The first half runs the out curve to the midpoint, the second the in curve from it; the
    // midpoint itself belongs to the second half.
    static float OutIn(Func<float, float, float, float, float> outCurve, Func<float, float, float, float, float> inCurve,
                       float t, float b, float c, float d)
    {
        double half = (double)c / 2;
        if (t < (double)d / 2)
            return outCurve((float)(2.0 * t), b, (float)half, d);
        return inCurve((float)(2.0 * t - d), (float)(b + half), (float)half, d);
    }

    public static float Linear(float t, float b, float c, float d)
    {
        return (float)((double)c * t / d + b);
    }

    public static float QuadIn(float t, float b, float c, float d)
    {
        double u = (double)t / d;
        return (float)(c * u * u + b);
    }

    public static float QuadOut(float t, float b, float c, float d)
    {
        double u = (double)t / d;
        return (float)(-(double)c * u * (u - 2) + b);
    }

    public static float QuadInOut(float t, float b, float c, float d)
    {
        double v = t / ((double)d / 2);
        if (v < 1)
            return (float)((double)c / 2 * v * v + b);
        double w = v - 1;
        return (float)(-(double)c / 2 * (w * (w - 2) - 1) + b);
    }

    public static float QuadOutIn(float t, float b, float c, float d) { return OutIn(QuadOut, QuadIn, t, b, c, d); }

    public static float CubicIn(float t, float b, float c, float d)
    {
        double u = (double)t / d;
        return (float)(c * u * u * u + b);
    }

    public static float CubicOut(float t, float b, float c, float d)
    {
        double w = (double)t / d - 1;
        return (float)(c * (w * w * w + 1) + b);
    }

    public static float CubicInOut(float t, float b, float c, float d)
    {
        double v = t / ((double)d / 2);
        if (v < 1)
            return (float)((double)c / 2 * v * v * v + b);
        double w = v - 2;
        return (float)((double)c / 2 * (w * w * w + 2) + b);
    }

    public static float CubicOutIn(float t, float b, float c, float d) { return OutIn(CubicOut, CubicIn, t, b, c, d); }

    public static float QuartIn(float t, float b, float c, float d)
    {
        double u = (double)t / d;
        return (float)(c * u * u * u * u + b);
    }

    public static float QuartOut(float t, float b, float c, float d)
    {
        double w = (double)t / d - 1;
        return (float)(-(double)c * (w * w * w * w - 1) + b);
    }

    public static float QuartInOut(float t, float b, float c, float d)
    {
        double v = t / ((double)d / 2);
        if (v < 1)
            return (float)((double)c / 2 * v * v * v * v + b);
        double w = v - 2;
        return (float)(-(double)c / 2 * (w * w * w * w - 2) + b);
    }

    public static float QuartOutIn(float t, float b, float c, float d) { return OutIn(QuartOut, QuartIn, t, b, c, d); }

    public static float QuintIn(float t, float b, float c, float d)
    {
        double u = (double)t / d;
        return (float)(c * u * u * u * u * u + b);
    }

    public static float QuintOut(float t, float b, float c, float d)
    {
        double w = (double)t / d - 1;
        return (float)(c * (w * w * w * w * w + 1) + b);
    }

    public static float QuintInOut(float t, float b, float c, float d)
    {
        double v = t / ((double)d / 2);
        if (v < 1)
            return (float)((double)c / 2 * v * v * v * v * v + b);
        double w = v - 2;
        return (float)((double)c / 2 * (w * w * w * w * w + 2) + b);
    }

    public static float QuintOutIn(float t, float b, float c, float d) { return OutIn(QuintOut, QuintIn, t, b, c, d); }

    public static float SineIn(float t, float b, float c, float d)
    {
        double u = (double)t / d;
        return (float)(-(double)c * Math.Cos(u * HalfPi) + c + b);
    }

    public static float SineOut(float t, float b, float c, float d)
    {
        double u = (double)t / d;
        return (float)(c * Math.Sin(u * HalfPi) + b);
    }

    public static float SineInOut(float t, float b, float c, float d)
    {
        double u = (double)t / d;
        return (float)(-(double)c / 2 * (Math.Cos(Pi * u) - 1) + b);
    }

    public static float SineOutIn(float t, float b, float c, float d) { return OutIn(SineOut, SineIn, t, b, c, d); }

    // Offset so that the curve starts near b but ends 0.001·c short of b + c.
    public static float ExpoIn(float t, float b, float c, float d)
    {
        if (t == 0f)
            return b;
        double u = (double)t / d;
        return (float)(c * Pow2(10 * (u - 1)) + b - c * 0.001);
    }

    public static float ExpoOut(float t, float b, float c, float d)
    {
        if (t == d)
            return (float)((double)b + c);
        double u = (double)t / d;
        return (float)(c * 1.001 * (1 - Pow2(-10 * u)) + b);
    }

    public static float ExpoInOut(float t, float b, float c, float d)
    {
        if (t == 0f)
            return b;
        if (t == d)
            return (float)((double)b + c);
        double v = t / ((double)d / 2);
        if (v < 1)
            return (float)((double)c / 2 * Pow2(10 * (v - 1)) + b - c * 0.0005);
        return (float)((double)c / 2 * 1.0005 * (2 - Pow2(-10 * (v - 1))) + b);
    }

    public static float ExpoOutIn(float t, float b, float c, float d) { return OutIn(ExpoOut, ExpoIn, t, b, c, d); }

    public static float CircIn(float t, float b, float c, float d)
    {
        double u = (double)t / d;
        return (float)(-(double)c * (Math.Sqrt(1 - u * u) - 1) + b);
    }

    public static float CircOut(float t, float b, float c, float d)
    {
        double w = (double)t / d - 1;
        return (float)(c * Math.Sqrt(1 - w * w) + b);
    }

    public static float CircInOut(float t, float b, float c, float d)
    {
        double v = t / ((double)d / 2);
        if (v < 1)
            return (float)(-(double)c / 2 * (Math.Sqrt(1 - v * v) - 1) + b);
        double w = v - 2;
        return (float)((double)c / 2 * (Math.Sqrt(1 - w * w) + 1) + b);
    }

    public static float CircOutIn(float t, float b, float c, float d) { return OutIn(CircOut, CircIn, t, b, c, d); }

    // The elastic curves keep amplitude c with the phase shift of a quarter period: c·2^exponent
    // ·sin((x·d − p/4)·2π/p).
    static double ElasticWave(double c, double exponent, double x, double d, double period)
    {
        return c * Pow2(exponent) * Math.Sin((x * d - period / 4) * TwoPi / period);
    }

    public static float ElasticIn(float t, float b, float c, float d)
    {
        double u = (double)t / d;
        if (t == 0f || u == 1)
            return t == 0f ? b : (float)((double)b + c);
        double w = u - 1;
        return (float)(-ElasticWave(c, 10 * w, w, d, ElasticPeriod * d) + b);
    }

    public static float ElasticOut(float t, float b, float c, float d)
    {
        double u = (double)t / d;
        if (t == 0f || u == 1)
            return t == 0f ? b : (float)((double)b + c);
        return (float)(ElasticWave(c, -10 * u, u, d, ElasticPeriod * d) + c + b);
    }

    public static float ElasticInOut(float t, float b, float c, float d)
    {
        double v = t / ((double)d / 2);
        if (t == 0f || v == 2)
            return t == 0f ? b : (float)((double)b + c);
        double w = v - 1;
        double p = d * ElasticInOutPeriod;
        if (v < 1)
            return (float)(-0.5 * ElasticWave(c, 10 * w, w, d, p) + b);
        return (float)(ElasticWave(c, -10 * w, w, d, p) * 0.5 + c + b);
    }

    public static float ElasticOutIn(float t, float b, float c, float d) { return OutIn(ElasticOut, ElasticIn, t, b, c, d); }

    public static float BackIn(float t, float b, float c, float d)
    {
        const double k = BackOvershoot;
        double u = (double)t / d;
        return (float)(c * u * u * ((k + 1) * u - k) + b);
    }

    public static float BackOut(float t, float b, float c, float d)
    {
        const double k = BackOvershoot;
        double w = (double)t / d - 1;
        return (float)(c * (w * w * ((k + 1) * w + k) + 1) + b);
    }

    public static float BackInOut(float t, float b, float c, float d)
    {
        const double k = BackInOutOvershoot;
        double v = t / ((double)d / 2);
        if (v < 1)
            return (float)((double)c / 2 * (v * v * ((k + 1) * v - k)) + b);
        double w = v - 2;
        return (float)((double)c / 2 * (w * w * ((k + 1) * w + k) + 2) + b);
    }

    public static float BackOutIn(float t, float b, float c, float d) { return OutIn(BackOut, BackIn, t, b, c, d); }

    public static float BounceIn(float t, float b, float c, float d)
    {
        return (float)((double)c - BounceOut((float)((double)d - t), 0f, c, d) + b);
    }

    // Four parabolic arcs; the thresholds and centres are the single quotients 1/2.75, 1.5/2.75 ...
    public static float BounceOut(float t, float b, float c, float d)
    {
        double u = (double)t / d;
        if (u < 0.36363637f)
            return (float)(c * (7.5625 * u * u) + b);
        if (u < 0.72727275f)
        {
            double w = u - 0.54545456f;
            return (float)(c * (7.5625 * w * w + 0.75) + b);
        }
        if (u < 0.90909094f)
        {
            double w = u - 0.8181818f;
            return (float)(c * (7.5625 * w * w + 0.9375) + b);
        }
        double last = u - 0.95454544f;
        return (float)(c * (7.5625 * last * last + 0.984375) + b);
    }

    public static float BounceInOut(float t, float b, float c, float d)
    {
        if (t < (double)d / 2)
            return (float)(BounceIn((float)(2.0 * t), 0f, c, d) * 0.5 + b);
        return (float)(BounceOut((float)(2.0 * t - d), 0f, c, d) * 0.5 + c * 0.5 + b);
    }

    public static float BounceOutIn(float t, float b, float c, float d) { return OutIn(BounceOut, BounceIn, t, b, c, d); }
}
